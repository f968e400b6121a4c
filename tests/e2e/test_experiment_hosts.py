"""scripts/experiment.sh over other machines with GNU parallel's
--sshlogin, on hosts simulated on this machine (loopback_hosts.py): the
same table and files as on one machine, and a host that cannot run the
programs, dies mid-run or freezes gives marked rows, its name on stderr
and a non-zero exit, never a lost table or a stalled run."""
import os
import shutil


from conftest import EXAMPLES, experiment, experiment_rows, poll_until
from loopback_hosts import loopback_hosts  # noqa: F401 (a fixture)

RATES = (5, 9)  # the runs-per-second cells, which differ from run to run


def instances(workdir, bundled=("burma14", "ulysses16")):
    """Bundled examples and a TSPLIB file of the user's own."""
    mine = os.path.join(workdir, "mine")
    os.mkdir(mine)
    shutil.copy(os.path.join(EXAMPLES, "tsplib", "gr17.tsp"), os.path.join(mine, "g17.tsp"))
    return [*bundled, os.path.join(mine, "g17.tsp")]


def over(hosts, logins, **env):
    return dict(PARALLEL_OPTS=f"--sshlogin {logins}", PARALLEL_SSH=hosts.ssh_command(), **env)


def files(out):
    """Every file under out by its path, without what tells the time: the
    joblog, the rates in results.txt and the summaries' first line."""
    found = {}
    for folder, _, names in os.walk(out):
        for name in names:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, out)
            with open(path, "rb") as f:
                data = f.read()
            if rel == "joblog.txt":
                continue
            if rel == "results.txt":
                data = sorted(tuple(line.split(b"\t")[:2] + line.split(b"\t")[3:]) for line in data.splitlines())
            if name == "summary.txt":
                data = data.split(b"\n", 1)[1]
            found[rel] = data
    return found


def masked(rows):
    return {name: [c for i, c in enumerate(cells) if i not in RATES] for name, cells in rows.items()}


def finish(p, timeout=120):
    stdout, stderr = p.communicate(timeout=timeout)
    return p.returncode, stdout, stderr


def joblog_hosts(out):
    with open(os.path.join(out, "joblog.txt")) as f:
        return {line.split("\t")[1] for line in f.read().splitlines()[1:]}


def left_on(host):
    return [os.path.join(d, n) for d, _, names in os.walk(host.home) for n in names]


def programs(workdir, name, script=None):
    """A folder to stand for the build on a host: opt3 and opt2 as the
    shell script given, or nothing."""
    folder = os.path.join(workdir, name)
    os.mkdir(folder)
    for program in ("opt3", "opt2") if script else ():
        path = os.path.join(folder, program)
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + script)
        os.chmod(path, 0o755)
    return folder


# Programs that note that a job started, then hang.
HANGING = ": > /root/job-started\nexec sleep 600\n"
# Programs that end once 12 jobs are running, so that 12 sessions are open at once.
TOGETHER = (": > /root/started-$$\n"
            "i=0; while [ $(ls /root | grep -c started-) -lt 12 ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n"
            "echo best cost 1, reached by 1 of 1 runs; [ $i -lt 1200 ]\n")


def test_hosts_give_the_table_and_files_of_a_local_run(workdir, loopback_hosts):
    args = instances(workdir, ("burma14", "ulysses16", "gr21", "ulysses22", "gr24"))
    local = os.path.join(workdir, "local")
    code, local_table, stderr = finish(experiment(args, local))
    assert code == 0, stderr
    h1, h2 = loopback_hosts.start("h1"), loopback_hosts.start("h2")
    remote = os.path.join(workdir, "remote")
    code, remote_table, stderr = finish(experiment(args, remote, over(loopback_hosts, "2/h1,2/h2,1/:")))
    assert code == 0, stderr
    assert {"h1", "h2"} <= joblog_hosts(remote)
    assert masked(experiment_rows(remote_table)) == masked(experiment_rows(local_table))
    assert files(remote) == files(local)
    assert len([p for p in files(remote) if p.endswith(".png")]) == 12
    assert left_on(h1) == [] and left_on(h2) == []


def test_more_jobs_at_once_on_a_host_than_sshd_takes_sessions_on_a_connection(workdir, loopback_hosts):
    host = loopback_hosts.start("wide", programs=programs(workdir, "together", TOGETHER))
    args = instances(workdir, ("burma14", "ulysses16", "gr21", "ulysses22", "gr24"))
    code, _, stderr = finish(experiment(args, os.path.join(workdir, "out"), over(loopback_hosts, "12/wide")))
    assert code == 0, stderr
    assert "multiplexing" not in stderr and "refused" not in stderr, stderr
    assert len([n for n in os.listdir(host.home) if n.startswith("started-")]) == 12


def test_a_host_without_the_build_and_one_killed_mid_run_are_marked_and_named(workdir, loopback_hosts):
    loopback_hosts.start("good")
    loopback_hosts.start("nobuild", programs=programs(workdir, "empty"))
    dying = loopback_hosts.start("dying", programs=programs(workdir, "hanging", HANGING))
    out = os.path.join(workdir, "out")
    p = experiment(instances(workdir), out, over(loopback_hosts, "1/good,1/nobuild,1/dying"))
    started = os.path.join(dying.home, "job-started")
    poll_until(lambda: os.path.exists(started), timeout=60, what="the job started on dying")
    dying.kill()
    code, table, stderr = finish(p)
    assert code == 1, stderr
    marked = [cell for cells in experiment_rows(table).values() for cell in (cells[2], cells[6])
              if cell.startswith("failed on ")]
    assert any(c.startswith("failed on nobuild (exit code 127)") for c in marked), table
    assert any(c.startswith("failed on dying") for c in marked), table
    assert len(experiment_rows(table)) == 3
    last = stderr.splitlines()[-1]
    assert last.startswith(f"experiment.sh: {len(marked)} of 6 jobs failed, on "), stderr
    assert "nobuild" in last and "dying" in last and "good" not in last, stderr


def test_with_retries_the_rows_are_whole_and_the_failed_host_still_named(workdir, loopback_hosts):
    loopback_hosts.start("good")
    loopback_hosts.start("nobuild", programs=programs(workdir, "empty"))
    out = os.path.join(workdir, "out")
    env = over(loopback_hosts, "1/good,1/nobuild")
    env["PARALLEL_OPTS"] += " --retries 2"
    code, table, stderr = finish(experiment(instances(workdir)[:2], out, env))
    assert code == 0, stderr
    assert "failed" not in table
    assert "experiment.sh: a job failed on nobuild (exit code 127) and was run again" in stderr.splitlines()
    assert joblog_hosts(out) == {"good"}


def test_a_frozen_host_ends_by_the_timeout(workdir, loopback_hosts):
    loopback_hosts.start("good")
    frozen = loopback_hosts.start("frozen", programs=programs(workdir, "hanging", HANGING))
    out = os.path.join(workdir, "out")
    p = experiment(instances(workdir)[:2], out, over(loopback_hosts, "1/good,1/frozen", TIMEOUT="5"))
    started = os.path.join(frozen.home, "job-started")
    poll_until(lambda: os.path.exists(started), timeout=60, what="the job started on frozen")
    frozen.freeze()
    code, table, stderr = finish(p)
    assert code == 1, stderr
    assert "failed on frozen" in table and "failed on frozen" in stderr, (table, stderr)
    assert "killed because it timed out" in stderr, stderr
    assert "failed on good" not in stderr
