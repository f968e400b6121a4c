"""What each program does when a signal comes or its terminal closes: at a
prompt, during its long work, and with the workbench in its graphics
display. For every row: the exit status, the terminal's modes after the
program (stty -a in the same pseudo-terminal), the cursor shown again, and
files that hold their head and every finished line, ending on a line end.
SIGKILL rows look at the files alone: every tour the list file logged is in
the solutions file.

The rows run side by side in threads (each one mostly waits), so the table
takes a few seconds more than its slowest row."""
import os
import random
import re
import shutil
import signal
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field

import pytest

from conftest import EXAMPLES, ShellPtySession, reading_its_terminal, wait_until
from files import read, write

WORKBENCH_HEAD = b" Local optimization - examples       \r\n"
SEARCH_HEAD = b" Optimization - examples             \r\n"
RUN_LINE = re.compile(rb" {5,7}\d+ +\d+ > ([ \d]+)")
SQUARE_XY = "    4     100\r\n    10     10\r\n    90     10\r\n    90     90\r\n    10     90\r\n"


def random_problem(workdir, n):
    """p.dis: n nodes, costs 10-99 without a pattern."""
    rng = random.Random(13)
    rows = [[0 if i == j else rng.randint(10, 99) for j in range(n)] for i in range(n)]
    write(workdir, "p.dis", f"p{n}\r\n{n}\r\n" + "".join(" ".join(map(str, r)) + "\r\n" for r in rows))


def runs_logged(s, workdir, runs):
    """Waits, draining the terminal, until the list file logs `runs` runs
    (a line each, its number only on a new best)."""
    def enough():
        data = read(workdir, "w.lst") if os.path.exists(os.path.join(workdir, "w.lst")) else b""
        return data.count(b" > ") >= runs
    wait_until(s, enough, timeout=60, what=f"{runs} runs in the list file")


# Each situation starts its program in `workdir` and brings it to the point
# where the signal is sent. They return the session.

# What each workbench key is waited for by. G shows the board in place of
# the picture or the picture in place of the board; X makes the runs follow
# each other, so the program leaves its wait for a key.
def shown(s):
    if "T O P   T E N" in s.text():
        assert s.wait_for_braille(), "the picture never came"
    else:
        s.wait_for("T O P   T E N")


def runs_follow(s):
    wait_until(s, lambda: not reading_its_terminal(s.pid), what="the runs following each other")


KEYS = {"g": shown, "x": runs_follow}


def workbench(program, keys=""):
    """The workbench after run 1, waiting in step mode for a key; then
    `keys`, each waited for by its effect."""
    def start(workdir, **spawn):
        for name in ("eil51.dis", "eil51.xy"):
            shutil.copy(os.path.join(EXAMPLES, name), workdir)
        s = ShellPtySession(program, ["w.lst", "w.sol", "eil51.dis", "eil51.xy"], cwd=workdir, **spawn)
        runs_logged(s, workdir, 1)
        s.wait_for_input()
        for key in keys:
            s.send(key)
            KEYS[key](s)
        return s
    return start


def workbench_dialog(workdir, **spawn):
    """opt3 asking for the xy file: the list file is open and has its head."""
    for name in ("eil51.dis", "eil51.xy"):
        shutil.copy(os.path.join(EXAMPLES, name), workdir)
    s = ShellPtySession("opt3", cwd=workdir, **spawn)
    for label, name in (("list file", "w.lst"), ("solutions file", "w.sol"), ("data file", "eil51.dis")):
        s.wait_for(label)
        s.send(name + "\r")
    s.wait_for("xy file")
    s.wait_for_input()
    return s


def at_press_any_key(program, args, prepare, working):
    """A solver at its "Press any key", or (work) into its search: the
    search has shown that it runs and the program is still there."""
    def situation(work):
        def start(workdir, **spawn):
            prepare(workdir, **spawn)
            s = ShellPtySession(program, args, cwd=workdir, **spawn)
            s.wait_for("Press any key")
            if work:
                s.send("\r")
                # A closed terminal with SIGHUP ignored leaves the work to
                # its end, which it may reach before anything is looked at.
                if not spawn.get("ignore_hup"):
                    wait_until(s, lambda: working(s), what="the search's progress")
                    assert s.program_alive(), "the search ended before the signal"
            return s
        return start
    return situation


def dantzig42(workdir, **spawn):
    shutil.copy(os.path.join(EXAMPLES, "dantzig42.dis"), os.path.join(workdir, "d.dis"))


def enumerat_problem(workdir, ignore_hup=False):
    # 16 nodes take minutes in any build, so a signal always meets the
    # enumeration. With SIGHUP ignored a closed terminal leaves it to run
    # on to its end: there p.dis has 13 nodes, seconds of work.
    random_problem(workdir, 13 if ignore_hup else 16)


bbtsp = at_press_any_key("bbtsp", ["w.lst", "w.sol", "d.dis"], dantzig42, lambda s: "size =" in s.text())
# The counter runs on the row below "Press any key".
enumerat = at_press_any_key("enumerat", ["w", "p", "w"], enumerat_problem, lambda s: s.row(24)[:20].strip().isdigit())


def display(workdir, **spawn):
    write(workdir, "t.xy", SQUARE_XY)
    write(workdir, "t.sol", b" 1  2  3  4\r\n 1  3  2  4\r\n")
    s = ShellPtySession("display", ["t"], cwd=workdir, **spawn)
    assert s.wait_for_braille(), "the picture never came"
    return s


@dataclass
class Situation:
    start: object
    head: bytes = b""           # how the list file begins; empty: no list file
    runs: bool = False          # the workbench's run loop, which catches INT, TERM and HUP
    report: bool = False        # a caught signal leaves the report in the list file


SITUATIONS = {
    "opt3-prompt": Situation(workbench_dialog, WORKBENCH_HEAD),
    "opt3-work": Situation(workbench("opt3", "gx"), WORKBENCH_HEAD, runs=True, report=True),
    "opt3-graphics": Situation(workbench("opt3", "x"), WORKBENCH_HEAD, runs=True, report=True),
    "opt2-prompt": Situation(workbench("opt2"), WORKBENCH_HEAD, runs=True, report=True),
    "opt2-work": Situation(workbench("opt2", "x"), WORKBENCH_HEAD, runs=True, report=True),
    "opt2-graphics": Situation(workbench("opt2", "gx"), WORKBENCH_HEAD, runs=True, report=True),
    "bbtsp-prompt": Situation(bbtsp(False), SEARCH_HEAD),
    "bbtsp-work": Situation(bbtsp(True), SEARCH_HEAD),
    "enumerat-prompt": Situation(enumerat(False), SEARCH_HEAD),
    "enumerat-work": Situation(enumerat(True), SEARCH_HEAD),
    "display-graphics": Situation(display),
}

SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGPIPE]


@dataclass
class Outcome:
    status: int = None
    stty: list = field(default_factory=list)
    output: bytes = b""
    files: dict = field(default_factory=dict)
    leftovers: list = field(default_factory=list)  # files of the programs' own, left behind
    ended: bool = True
    error: str = ""


def run_row(situation, how):
    """`how`: a signal number, "kill", "close" (the terminal's other end
    closed) or "close-nohup" (the same with SIGHUP ignored)."""
    workdir = tempfile.mkdtemp(prefix="tsp-sig-")
    out = Outcome()
    s = None
    try:
        s = SITUATIONS[situation].start(workdir, ignore_hup=how == "close-nohup")
        if how == "kill":
            os.kill(s.pid, signal.SIGKILL)
            out.ended = wait_gone(s, 10)
        elif how in ("close", "close-nohup"):
            close_terminal(s)
            # Long enough for a search that runs on to its end on a busy machine.
            out.ended = wait_gone(s, 120)
        else:
            os.kill(s.pid, how)
            if how == signal.SIGINT and SITUATIONS[situation].runs:
                s.wait_for("B Y E", timeout=30)
                s.send("\r")
            out.status, out.stty, out.output = s.after_shell(timeout=30)
        for name in os.listdir(workdir):
            if name.startswith("w."):
                out.files[name] = read(workdir, name)
            elif name.startswith(".tsp-new-"):
                out.leftovers.append(name)
    except (Exception, pytest.fail.Exception) as e:  # reported by the row's test
        out.error = f"{type(e).__name__}: {e}"
    finally:
        if s is not None and s.program_alive():
            os.kill(s.pid, signal.SIGKILL)
        shutil.rmtree(workdir, ignore_errors=True)
    return out


def close_terminal(session):
    """Closes the terminal's other end, as a closed terminal window does;
    the shell is left to end by itself."""
    session.child.ptyproc.fileobj.close()
    session.child.ptyproc.closed = True
    session.child.closed = True


def wait_gone(session, timeout):
    end = time.time() + timeout
    while time.time() < end:
        if not session.program_alive():
            return True
        time.sleep(0.05)
    return False


ROWS = [(name, sig) for name in SITUATIONS for sig in SIGNALS]
KILL_ROWS = ["opt3-work", "opt3-graphics", "opt2-work", "bbtsp-work", "enumerat-work"]
CLOSE_ROWS = list(SITUATIONS)
# With SIGHUP ignored, bbtsp takes the end of its input as the key that
# starts the search and goes on to its end: work, not a hang.
NOHUP_ROWS = [n for n in SITUATIONS if not n.startswith("bbtsp")]
ALL = ([(n, s) for n, s in ROWS] + [(n, "kill") for n in KILL_ROWS] + [(n, "close") for n in CLOSE_ROWS] +
       [(n, "close-nohup") for n in NOHUP_ROWS])


@pytest.fixture(scope="module")
def outcomes():
    # ncurses is restored by the same code for every way out, so rows of a
    # kind may run at once; sessions wait most of the time.
    workers = min(16, max(4, (os.cpu_count() or 4)))
    with ThreadPoolExecutor(max_workers=workers) as pool:
        futures = {row: pool.submit(run_row, *row) for row in ALL}
        return {row: f.result() for row, f in futures.items()}


def check_files(situation, out, caught):
    """The list file begins with its head, every file ends on a line end,
    and every tour the list file logged is in the solutions file."""
    head = SITUATIONS[situation].head
    if not head:
        return
    listing = out.files.get("w.lst")
    assert listing is not None and listing.startswith(head), listing
    assert listing.endswith(b"\r\n"), listing[-80:]
    for name, data in out.files.items():
        assert data == b"" or data.endswith(b"\r\n"), (name, data[-80:])
    if caught and SITUATIONS[situation].report:
        assert b"Shortest cycle" in listing
    if situation.startswith("opt"):
        tours = set(out.files.get("w.sol", b"").split(b"\r\n"))
        logged = [m.group(1) for m in RUN_LINE.finditer(listing)]
        assert all(t in tours for t in logged), "a logged tour is missing from the solutions file"


def check_terminal(out):
    assert "-echo" not in out.stty and "echo" in out.stty, out.stty
    assert "-icanon" not in out.stty and "icanon" in out.stty, out.stty
    # The cursor is shown again when the program had hidden it.
    assert out.output.rfind(b"\x1b[?25l") < out.output.rfind(b"\x1b[?25h") or b"\x1b[?25l" not in out.output


@pytest.mark.parametrize("situation,sig", ROWS, ids=[f"{n}-{signal.Signals(s).name}" for n, s in ROWS])
def test_signal(outcomes, situation, sig):
    out = outcomes[(situation, sig)]
    assert not out.error, out.error
    # A solutions file being written beside the old one goes with the program.
    assert not out.leftovers, out.leftovers
    caught = SITUATIONS[situation].runs and sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
    # A caught SIGINT ends with the report and Enter at "B Y E"; a caught
    # SIGTERM or SIGHUP writes the report and then ends by that signal.
    assert out.status == (0 if caught and sig == signal.SIGINT else -sig)
    check_terminal(out)
    check_files(situation, out, caught)


@pytest.mark.parametrize("situation", KILL_ROWS)
def test_kill_keeps_every_logged_tour(outcomes, situation):
    out = outcomes[(situation, "kill")]
    assert not out.error, out.error
    assert out.ended
    check_files(situation, out, False)


CLOSED = [(n, "close") for n in CLOSE_ROWS] + [(n, "close-nohup") for n in NOHUP_ROWS]


@pytest.mark.parametrize("situation,how", CLOSED, ids=[f"{n}-{h}" for n, h in CLOSED])
def test_closed_terminal_ends_the_program(outcomes, situation, how):
    out = outcomes[(situation, how)]
    assert not out.error, out.error
    assert out.ended, "still running after its terminal closed"
    assert not out.leftovers, out.leftovers
    # With SIGHUP the run loop writes its report; with the input ended,
    # it stops as after ESC.
    check_files(situation, out, True)
