"""Machines for GNU parallel's --sshlogin, simulated on this one: each host
an sshd of Debian's openssh-server on 127.0.0.1 with its own port and host
key, in a mount namespace of its own (unshare) where /root is the host's
private folder and the test's folder is an empty tmpfs, so that no host
sees the head's files or another host's, and in a process namespace of
its own, so that killing the host ends every process it started. The client logs in with a key
pair made for the run, checked against the run's own known_hosts; no
password, loopback only."""
import os
import shlex
import signal
import socket
import subprocess
import time

import pytest

from conftest import BIN_DIR

SSHD = "/usr/sbin/sshd"


class Host:
    def __init__(self, name, folder, proc, port):
        self.name, self.folder, self.proc, self.port = name, folder, proc, port
        self.home = os.path.join(folder, "home")

    def processes(self):
        """The host's sshd and everything below it."""
        children = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as f:
                        ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                except (OSError, IndexError, ValueError):
                    continue
                children.setdefault(ppid, []).append(int(entry))
        found, todo = [], [self.proc.pid]
        while todo:
            pid = todo.pop()
            found.append(pid)
            todo.extend(children.get(pid, []))
        return found

    def signal_all(self, sig):
        # Twice, for a process forked while the first round went by.
        for _ in range(2):
            for pid in self.processes():
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass

    def kill(self):
        # The namespace's first process (sshd) takes all others with it.
        self.signal_all(signal.SIGKILL)
        self.proc.wait(timeout=10)

    def freeze(self):
        self.signal_all(signal.SIGSTOP)

    def stop(self):
        if self.proc.poll() is None:
            self.signal_all(signal.SIGCONT)
            self.kill()


class LoopbackHosts:
    def __init__(self, root):
        self.root = root
        self.hosts = []
        self.key = os.path.join(root, "client_key")
        subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", self.key], check=True)
        self.known_hosts = os.path.join(root, "known_hosts")
        self.config = os.path.join(root, "ssh_config")
        open(self.known_hosts, "w").close()
        open(self.config, "w").close()

    def ssh_command(self):
        return f"ssh -F {self.config}"

    def start(self, name, programs=None):
        """Starts host `name`; `programs` (a folder) is mounted over the
        built programs' folder, so the host sees those instead."""
        folder = os.path.join(self.root, name)
        os.makedirs(os.path.join(folder, "home"))
        subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", os.path.join(folder, "host_key")],
                       check=True)
        with open(self.key + ".pub") as f, open(os.path.join(folder, "authorized_keys"), "w") as keys:
            keys.write(f.read())
        for _ in range(5):
            host = self._start_sshd(name, folder, programs)
            if host is not None:
                break
        else:
            pytest.fail(f"sshd for {name} never listened: " + open(os.path.join(folder, "log")).read())
        with open(os.path.join(folder, "host_key.pub")) as f:
            key = " ".join(f.read().split()[:2])
        with open(self.known_hosts, "a") as f:
            f.write(f"[127.0.0.1]:{host.port} {key}\n")
        with open(self.config, "a") as f:
            f.write(f"Host {name}\n  HostName 127.0.0.1\n  Port {host.port}\n  User root\n"
                    f"  IdentityFile {self.key}\n  IdentitiesOnly yes\n  UserKnownHostsFile {self.known_hosts}\n"
                    "  StrictHostKeyChecking yes\n  BatchMode yes\n")
        self.hosts.append(host)
        return host

    def _start_sshd(self, name, folder, programs):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        with open(os.path.join(folder, "sshd_config"), "w") as f:
            f.write(f"ListenAddress 127.0.0.1\nPort {port}\nHostKey /run/host/host_key\n"
                    "AuthorizedKeysFile /run/host/authorized_keys\nPidFile none\nUsePAM no\n"
                    "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                    "PermitRootLogin prohibit-password\nStrictModes no\n")
        q = shlex.quote
        over_bin = f"mount --bind {q(programs)} {q(os.path.abspath(BIN_DIR))} && " if programs else ""
        script = ("mount -t tmpfs tmpfs /run && mkdir -m 755 /run/sshd /run/host && "
                  f"mount --bind {q(folder)} /run/host && mount --bind /run/host/home /root && "
                  f"{over_bin}mount -t tmpfs tmpfs {q(self.root)} && exec {SSHD} -D -e -f /run/host/sshd_config")
        namespaces = ["unshare", "--mount", "--propagation", "private", "--pid", "--fork", "--mount-proc"]
        with open(os.path.join(folder, "log"), "w") as log:
            proc = subprocess.Popen([*namespaces, "sh", "-c", script], stdout=log, stderr=log,
                                    stdin=subprocess.DEVNULL)
        end = time.time() + 20
        while time.time() < end:
            text = open(os.path.join(folder, "log")).read()
            if f"Server listening on 127.0.0.1 port {port}." in text:
                return Host(name, folder, proc, port)
            if proc.poll() is not None:
                return None
            time.sleep(0.05)
        proc.kill()
        return None

    def stop_all(self):
        for host in self.hosts:
            host.stop()


@pytest.fixture
def loopback_hosts(workdir):
    if os.geteuid() != 0:
        pytest.fail("the simulated hosts need root: each is an sshd in mount and process namespaces of its own")
    for tool in (SSHD, "/usr/bin/rsync", "/usr/bin/unshare"):
        if not os.path.exists(tool):
            pytest.fail(f"{tool} is missing (scripts/setup.sh installs it)")
    hosts = LoopbackHosts(workdir)
    try:
        yield hosts
    finally:
        hosts.stop_all()
