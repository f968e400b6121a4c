"""opt2 end to end: the same session as opt3's, starting on the TOP TEN
board, with no applied-move count and its own report heading."""
import re
import signal

import pytest

from conftest import run_pipes, run_pty, wait_until
from files import read_lines
from hexagon import BOARD_HEAD, BOARD_TITLE, BOARD_TOP, start_dialog, stop_with_esc, write_hexagon


def test_dialog_board_and_bye(workdir):
    s = start_dialog("opt2", "2-OPT", workdir)
    s.send("hexagon.xy\r")
    # The board from the first run on; the program waits after run 1.
    s.wait_for("T O P   T E N")
    wait_until(s, lambda: "2400.0000" in s.row(7), what="run 1 on place 1")
    assert s.at(30, 1, 39) == BOARD_TOP
    assert s.at(30, 2, 39) == BOARD_TITLE
    assert s.at(30, 5, 39) == "║ Traveling salesman problem / 2-OPT  ║"
    assert s.at(30, 6, 39) == BOARD_HEAD
    assert s.at(30, 7, 39) == "║  1 │         1  │        2400.0000  ║"
    assert s.at(30, 8, 39) == "║  2 │            │                   ║"
    assert s.at(30, 23, 39) == "║ SPACE - step                        ║"
    assert s.at(30, 24, 39) == "╚" + "═" * 37 + "╝"
    assert s.at(1, 20, 29).strip() == ""  # opt2 shows no applied-move count
    # A letter: runs follow each other; SPACE: step mode again.
    s.send("x")
    wait_until(s, lambda: "2400.0000" in s.row(9), what="run 3 on place 3")
    s.send(" ")
    s.wait_for_input()  # step mode: the wait after the run
    lines = stop_with_esc(s, workdir)
    assert lines[1] == " Traveling salesman problem / 2-OPT  "
    assert "Shortest cycle" in lines and "Shortest cycle: " not in lines
    assert any(re.fullmatch(r" {7}3 {5}2400 > .*", line) for line in lines)


def test_pipes_usage_and_run(workdir):
    r = run_pipes("opt2", ["only-one"], cwd=workdir)
    assert r.returncode == 2 and r.stdout.startswith(b"USE:  opt2 ")
    write_hexagon(workdir)
    r = run_pipes("opt2", ["hexagon.lst", "hexagon.sol", "hexagon.dis", "hexagon.xy"], input_bytes=b"\x1b",
                  cwd=workdir)
    assert r.returncode == 0
    assert "       1     2400 > " in "\n".join(read_lines(workdir, "hexagon.lst"))


@pytest.mark.parametrize("sig", [signal.SIGINT, signal.SIGTERM])
def test_interrupt_while_waiting_in_step_mode_writes_the_report(workdir, sig):
    write_hexagon(workdir)
    s = run_pty("opt2", ["hexagon.lst", "hexagon.sol", "hexagon.dis", "hexagon.xy"], cwd=workdir)
    wait_until(s, lambda: "2400.0000" in s.row(7), what="run 1 on place 1")
    s.child.kill(sig)
    s.wait_for("B Y E")
    if sig == signal.SIGINT:
        s.send("\r")
        assert s.finish() == 0
    else:
        assert s.finish() == -sig  # no wait for Enter: it ends by the signal
    lines = read_lines(workdir, "hexagon.lst")
    assert "\f" in lines and lines[-4] == "Shortest cycle"
