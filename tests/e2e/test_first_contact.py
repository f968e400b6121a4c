"""What a new user meets first: "Press any key" takes any key in a
terminal (a line through a pipe, as before), display ends at ESC or q, and
the demo explains itself before opt3 starts."""
import os
import subprocess
import time

import pexpect
import pyte
import pytest

from conftest import base_env, program, run_pipes, run_pty, wait_until
from files import write

FOUR = "four\r\n4\r\n0 5 8 3\r\n4 0 7 6\r\n2 9 0 1\r\n3 4 5 0\r\n"
SQUARE_XY = "    4     100\r\n    10     10\r\n    90     10\r\n    90     90\r\n    10     90\r\n"
TOURS = " 1  2  3  4\r\n 1  3  2  4\r\n 1  2  4  3\r\n"


@pytest.mark.parametrize("program,args,done", [
    ("bbtsp", ["a.lst", "a.sol", "a.dis"], "cost = 16"),
    ("enumerat", ["a", "a", "a"], "count = 6"),
])
@pytest.mark.parametrize("key", ["x", " ", "\r"], ids=["letter", "space", "enter"])
def test_press_any_key_takes_any_key_in_a_terminal(workdir, program, args, done, key):
    write(workdir, "a.dis", FOUR)
    s = run_pty(program, args, cwd=workdir)
    s.wait_for("Press any key")
    s.send(key)
    s.wait_for(done)
    assert s.finish() == 0


@pytest.mark.parametrize("program,args", [("bbtsp", ["a.lst", "a.sol", "a.dis"]), ("enumerat", ["a", "a", "a"])])
def test_press_any_key_reads_a_line_through_a_pipe(workdir, program, args):
    # The rest of the first line is dropped with it: nothing is left over.
    write(workdir, "a.dis", FOUR)
    r = run_pipes(program, args, cwd=workdir, input_bytes=b"xyz\n")
    assert r.returncode == 0
    assert b"cost = 16" in r.stdout


@pytest.mark.parametrize("key", ["\x1b", "q"], ids=["esc", "q"])
def test_display_ends_at_esc_or_q_in_a_terminal(workdir, key):
    write(workdir, "t.xy", SQUARE_XY)
    write(workdir, "t.sol", TOURS)
    s = run_pty("display", ["t"], cwd=workdir)
    s.wait_for_braille()
    s.send("x")  # other keys do nothing
    s.send(key)
    assert s.finish(timeout=10) == 0


def test_display_steps_one_tour_per_enter_in_a_terminal(workdir):
    write(workdir, "t.xy", SQUARE_XY)
    write(workdir, "t.sol", TOURS)
    s = run_pty("display", ["t"], cwd=workdir)
    assert s.wait_for_braille(), "the first tour was never drawn"
    for _ in range(2):
        before = s.text()
        s.send("\r")
        wait_until(s, lambda: s.text() != before and s.braille_cells(), what="the next tour")
        assert s.child.isalive()
    s.send("\r")
    assert s.finish(timeout=10) == 0


def test_demo_guide_comes_before_opt3(workdir):
    """The guide is printed by the script; opt3 is replaced by a stand-in
    that shows it was started on the bundled example."""
    bin_dir = os.path.join(workdir, "bin")
    os.makedirs(bin_dir)
    stand_in = os.path.join(bin_dir, "opt3")
    write(workdir, "bin/opt3", "#!/bin/sh\necho \"opt3 started with $*\"\nread line\n")
    os.chmod(stand_in, 0o755)
    script = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "demo.sh")
    env = base_env()
    env.update(TSP_DEMO_BIN=bin_dir, TSP_DEMO_DIR=os.path.join(workdir, "demo"), TSP_DEMO_NO_BUILD="1")
    screen = pyte.Screen(80, 25)
    stream = pyte.ByteStream(screen)
    child = pexpect.spawn("bash", [script], env=env, dimensions=(25, 80))
    child.expect("Press Enter to start", timeout=30)
    stream.feed(child.before + child.after)
    child.send("\r")
    child.expect("opt3 started with eil51.lst eil51.sol eil51.dis eil51.xy", timeout=10)
    text = "\n".join(line.rstrip() for line in screen.display)
    child.sendline("")
    child.expect(pexpect.EOF, timeout=10)
    for words in ["SPACE", "G", "ESC", "letter", "eil51", "in the terminal"]:
        assert words in text, text
    assert os.path.exists(os.path.join(workdir, "demo", "eil51.dis"))


@pytest.mark.parametrize("args,report,reason", [
    (["nosuch"], "Runtime error 002 at opening xy file nosuch.xy.", "No such file or directory"),
    (["t.sol/x"], "Runtime error 003 at opening xy file t.sol/x.xy.", "Not a directory"),
])
def test_a_failed_open_says_why_on_a_line_of_its_own(workdir, args, report, reason):
    write(workdir, "t.sol", TOURS)
    r = run_pipes("display", args, cwd=workdir)
    assert r.returncode == int(report.split()[2])
    assert r.stdout.decode().endswith(f"{report}\n{reason}\n")


DEMO = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "demo.sh")


@pytest.mark.parametrize("display", [None, ":99"], ids=["braille", "window"])
def test_demo_guide_fits_80_columns_and_warns_of_continuous_runs(workdir, display):
    os.makedirs(os.path.join(workdir, "bin"))
    write(workdir, "bin/opt3", "#!/bin/sh\n")
    os.chmod(os.path.join(workdir, "bin", "opt3"), 0o755)
    env = base_env(display=display)
    env.update(TSP_DEMO_BIN=os.path.join(workdir, "bin"), TSP_DEMO_DIR=os.path.join(workdir, "demo"))
    guide = subprocess.run(["bash", DEMO], env=env, stdin=subprocess.DEVNULL, capture_output=True, check=True,
                           timeout=30).stdout.decode()
    assert [line for line in guide.split("\n") if len(line) > 80] == []
    flat = " ".join(guide.split())
    for words in ["SPACE the next run, then wait again: the safe way to watch", "each tie is logged",
                  'any key at "B Y E", the end', "a fresh eil51.sol"]:
        assert words in flat, guide


def test_each_demo_run_starts_random(workdir):
    """The second demo's runs do not start from the first one's tours."""
    env = base_env()
    env.update(TSP_DEMO_BIN=os.path.dirname(program("opt3")), TSP_DEMO_DIR=os.path.join(workdir, "demo"))
    tours = []
    for _ in range(2):
        subprocess.run(["bash", DEMO], env=env, input=b"\x1b\n", capture_output=True, check=True, timeout=60)
        with open(os.path.join(workdir, "demo", "eil51.sol"), "rb") as f:
            tours.append(f.read())
    assert tours[0] and tours[1] and tours[0] != tours[1]
    with open(os.path.join(workdir, "demo", "eil51.previous.sol"), "rb") as f:
        assert f.read() == tours[0]


def test_a_small_terminal_follows_the_cursor(workdir):
    """In 60 x 20 the prompt being typed at and "Press any key" on row 24
    are in view; the note in the corner says what is shown."""
    write(workdir, "a.dis", FOUR)
    s = run_pty("bbtsp", cwd=workdir, columns=60, rows=20)
    for prompt, name in [("list file        = ", "a.lst"), ("solutions file   = ", "a.sol"),
                         ("data file        = ", "a.dis")]:
        s.wait_for(prompt)
        s.send(name + "\r")
    s.wait_for("Press any key")
    assert "[80x25 screen, 60x20 shown]" in s.row(1)
    assert s.screen.cursor.y >= 18  # the cursor stays on the screen's last rows
    s.send("x")
    s.wait_for("cost = 16")
    assert s.finish() == 0


def test_display_ends_at_esc_typed_into_its_window(workdir, xvfb):
    write(workdir, "t.xy", SQUARE_XY)
    write(workdir, "t.sol", TOURS)
    s = run_pty("display", ["t"], cwd=workdir, display=xvfb)
    env = base_env(display=xvfb)
    # The window comes when the program is ready, which on a busy machine
    # takes long, and may be replaced while it is mapped: while the program
    # lives, look for the window and type ESC into it, until the program ends.
    end = time.time() + 120
    while s.child.isalive() and time.time() < end:
        found = subprocess.run(["xdotool", "search", "--class", "display"], env=env, capture_output=True, timeout=30)
        # Every window of the class: on a busy machine the search may list
        # one that is being replaced next to the one that takes keys.
        for window in found.stdout.split():
            subprocess.run(["xdotool", "key", "--window", window.decode(), "Escape"], env=env, capture_output=True,
                           timeout=30)
        s.pump(0.5)  # also drains the terminal, so the program never waits on it
    assert s.finish(timeout=30) == 0
