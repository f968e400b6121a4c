"""Shared helpers for the end-to-end tests.

run_pty(): a built program in a pseudo-terminal of 80 x 25 whose output is
fed to pyte, so a test reads the screen as a user sees it.
run_pipes(): the program with standard input and output as pipes.
xvfb: a fixture giving a private X display for window tests.
"""
import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import tempfile
import time

import pexpect
import pyte
import pytest

BIN_DIR = os.environ.get("TSP_BIN_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build", "bin"))
EXAMPLES = os.environ.get("TSP_EXAMPLES", os.path.join(os.path.dirname(__file__), "..", "..", "examples"))


def program(name):
    path = os.path.join(BIN_DIR, name)
    if not os.path.exists(path):
        pytest.fail(f"{name} is not built in {BIN_DIR}")
    return path


def base_env(display=None, term="xterm-256color"):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["TERM"] = term
    env.setdefault("LANG", "C.UTF-8")
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    if display is not None:
        env["DISPLAY"] = display
    return env


def default_signals():
    """For a child: the signals the tests send get their default action
    again. Python ignores SIGPIPE, and a shell's background job INT and
    QUIT; the programs keep a signal that was ignored from the start."""
    for sig in (signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGHUP, signal.SIGPIPE):
        signal.signal(sig, signal.SIG_DFL)


class ScrollingScreen(pyte.Screen):
    """pyte 0.8 lacks SU and SD (CSI S, CSI T), with which ncurses scrolls
    the screen up when the matrix and "Press any key" pass row 25."""

    def _scroll(self, count, edge, step):
        y = self.cursor.y
        top, bottom = self.margins or pyte.screens.Margins(0, self.lines - 1)
        self.cursor.y = bottom if edge == "bottom" else top
        for _ in range(count or 1):
            step()
        self.cursor.y = y

    def scroll_up(self, count=1, **_):
        self._scroll(count, "bottom", self.index)

    def scroll_down(self, count=1, **_):
        self._scroll(count, "top", self.reverse_index)


class ScrollingStream(pyte.ByteStream):
    csi = dict(pyte.ByteStream.csi, S="scroll_up", T="scroll_down")
    events = pyte.ByteStream.events | {"scroll_up", "scroll_down"}


class PtySession:
    """A program in a pseudo-terminal, its output kept in a pyte screen."""

    def __init__(self, name, args=(), cwd=None, display=None, columns=80, rows=25, env=None):
        self.screen = ScrollingScreen(columns, rows)
        self.stream = ScrollingStream(self.screen)
        self.child = pexpect.spawn(program(name), list(args), cwd=cwd, env=env or base_env(display),
                                   dimensions=(rows, columns), preexec_fn=default_signals)
        self.raw = b""
        self.pid = self.child.pid

    def pump(self, timeout=0.2):
        """Feed whatever output arrives within `timeout` seconds to pyte."""
        end = time.time() + timeout
        while True:
            try:
                data = self.child.read_nonblocking(65536, timeout=max(0.0, end - time.time()))
                self.raw += data
                self.stream.feed(data)
            except pexpect.TIMEOUT:
                return
            except pexpect.EOF:
                return
            if time.time() >= end:
                return

    def wait_for(self, text, timeout=10.0):
        """Pump until `text` appears on the screen; fail with the screen shown."""
        end = time.time() + timeout
        while time.time() < end:
            self.pump(0.1)
            if any(text in line for line in self.screen.display):
                return
            if not self.child.isalive() and text not in self.text():
                self.pump(0.2)
                break
        if not any(text in line for line in self.screen.display):
            pytest.fail(f"{text!r} never appeared; screen:\n" + self.text())

    def wait_for_input(self, timeout=10.0):
        """Pumps the terminal until the program waits for what is typed;
        then all it wrote before is in the terminal, and read."""
        wait_until(self, lambda: reading_its_terminal(self.pid), timeout, "a read of the terminal")
        self.drain()

    def drain(self):
        """Feed pyte all the output the terminal holds now, without waiting."""
        while True:
            try:
                data = self.child.read_nonblocking(65536, timeout=0)
            except (pexpect.TIMEOUT, pexpect.EOF):
                return
            self.raw += data
            self.stream.feed(data)

    def braille_cells(self):
        """How many cells show a picture drawn in braille."""
        return sum(1 for line in self.screen.display for ch in line if 0x2801 <= ord(ch) <= 0x28FF)

    def wait_for_braille(self, timeout=20.0):
        """Pump until a braille picture shows; returns its cell count (0 if none came)."""
        end = time.time() + timeout
        while time.time() < end and not self.braille_cells():
            self.pump(0.2)
        return self.braille_cells()

    def send(self, data):
        self.child.send(data)

    def row(self, r):
        """Row r (from 1) as text, trailing blanks kept."""
        return self.screen.display[r - 1]

    def text(self):
        return "\n".join(line.rstrip() for line in self.screen.display)

    def at(self, column, row, length):
        """`length` characters from (column, row), both counted from 1."""
        return self.screen.display[row - 1][column - 1:column - 1 + length]

    def finish(self, timeout=20):
        """Wait for the program to end; returns its exit status."""
        self.child.expect(pexpect.EOF, timeout=timeout)
        self.raw += self.child.before or b""
        self.stream.feed(self.child.before or b"")
        self.child.close()
        return self.child.exitstatus if self.child.exitstatus is not None else -self.child.signalstatus


def poll_until(check, timeout=20.0, what="condition"):
    """Looks until `check()` holds; fails after `timeout` seconds."""
    end = time.time() + timeout
    while not check():
        if time.time() > end:
            pytest.fail(f"{what} never held")
        time.sleep(0.02)


def wait_until(session, check, timeout=20.0, what="condition"):
    """Pumps the terminal until `check()` holds; fails with the screen shown."""
    end = time.time() + timeout
    while time.time() < end:
        session.pump(0.1)
        if check():
            return
    pytest.fail(f"{what} never held; screen:\n" + session.text())


def process_state(pid):
    """(the state letter of /proc/PID/stat, where it sleeps in the kernel
    from /proc/PID/wchan); None when there is no such process."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        with open(f"/proc/{pid}/wchan") as f:
            return state, f.read()
    except OSError:
        return None


def reading_its_terminal(pid):
    """Whether the process sleeps in a read of its terminal: a line read
    (wait_woken) or a wait for a key (poll)."""
    state = process_state(pid)
    return state is not None and state[0] == "S" and state[1] in ("wait_woken", "do_sys_poll", "do_select")


def run_pty(name, args=(), **kw):
    return PtySession(name, args, **kw)


def run_pipes(name, args=(), input_bytes=b"", cwd=None, timeout=60, display=None):
    """Runs the program with pipes; returns the CompletedProcess (bytes)."""
    return subprocess.run([program(name), *args], input=input_bytes, cwd=cwd, capture_output=True,
                          timeout=timeout, env=base_env(display))


@pytest.fixture
def workdir():
    d = tempfile.mkdtemp(prefix="tsp-e2e-")
    yield d
    shutil.rmtree(d, ignore_errors=True)


def copy_example(name, workdir):
    shutil.copy(os.path.join(EXAMPLES, name), os.path.join(workdir, name))


@pytest.fixture
def xvfb():
    """A private Xvfb display; yields its name (":N")."""
    if shutil.which("Xvfb") is None:
        pytest.fail("Xvfb is not installed (scripts/setup.sh installs it)")
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    display = ":" + number.decode().strip()
    try:
        yield display
    finally:
        proc.terminate()
        proc.wait(timeout=10)


def screenshot(display, path):
    """Saves the whole X screen as a PNG with ImageMagick's import."""
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["/usr/bin/import", "-window", "root", path], env=env, check=True, timeout=30)
    return path


# The program runs under a shell in the pseudo-terminal; when it has ended,
# the shell prints its exit status and `stty -a` of the same terminal.
SHELL_AFTER = 'echo "STATUS=$?"; stty -a; echo "<<SHELL-END>>"'


class ShellPtySession(PtySession):
    """A program started by a shell in an 80 x 25 pseudo-terminal, so that
    the terminal's modes can be read after the program has ended."""

    def __init__(self, name, args=(), cwd=None, env=None, ignore_hup=False, columns=80, rows=25):
        self.screen = ScrollingScreen(columns, rows)
        self.stream = ScrollingStream(self.screen)
        script = ('trap "" HUP; ' if ignore_hup else "") + '"$@"; ' + SHELL_AFTER
        self.child = pexpect.spawn("/bin/sh", ["-c", script, "sh", os.path.abspath(program(name)), *args], cwd=cwd,
                                   env=env or base_env(), dimensions=(rows, columns),
                                   preexec_fn=default_signals)
        self.raw = b""
        self.pid = self._program_pid()

    def _program_pid(self, timeout=10.0):
        """The shell's child: the process whose parent is the shell."""
        end = time.time() + timeout
        while time.time() < end:
            for entry in os.listdir("/proc"):
                if not entry.isdigit():
                    continue
                try:
                    with open(f"/proc/{entry}/stat") as f:
                        fields = f.read().rsplit(")", 1)[1].split()
                except OSError:
                    continue
                if int(fields[1]) == self.child.pid:
                    return int(entry)
            time.sleep(0.01)
        raise AssertionError("the program never started")

    def program_alive(self):
        state = process_state(self.pid)
        return state is not None and state[0] != "Z"


    def after_shell(self, timeout=30):
        """Waits for the shell; returns (the program's exit status as
        Python gives it, the stty -a words, the program's own output)."""
        if b"<<SHELL-END>>" not in self.raw:
            self.child.expect("<<SHELL-END>>", timeout=timeout)
            self.raw += self.child.before
        self.child.expect(pexpect.EOF, timeout=timeout)
        self.child.close()
        own, _, rest = self.raw.rpartition(b"STATUS=")
        status_text, _, stty = rest.partition(b"\n")
        status = int(status_text.strip())
        status = -(status - 128) if status > 128 else status
        return status, stty.decode(errors="replace").replace(";", " ").split(), own


def send_close_request(display, window):
    """What a window manager sends when the close button is pressed."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    dpy = x11.XOpenDisplay(display.encode())
    assert dpy
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window)
    event.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(dpy, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


EXPERIMENT = os.path.join(os.path.dirname(os.path.abspath(EXAMPLES)), "scripts", "experiment.sh")


def experiment(args, out, env=None, **popen):
    """scripts/experiment.sh started with the built programs, OUT=out and
    a few runs; returns the Popen (text, pipes)."""
    full = dict(base_env(), TSP_BIN=os.path.abspath(BIN_DIR), OUT=out, RUNS="20", SEED="3")
    full.update(env or {})
    return subprocess.Popen(["bash", EXPERIMENT, *args], env=full, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, **popen)


def experiment_rows(table):
    """The Markdown table's rows by instance: the cells after the name."""
    rows = {}
    for line in table.splitlines():
        cells = [c.strip() for c in line.strip("|").split("|")]
        if line.startswith("| ") and cells[0] not in ("instance", "---"):
            rows[cells[0]] = cells[1:]
    return rows
