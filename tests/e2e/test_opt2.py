"""opt2 end to end: the same session as opt3's, starting on the TOP TEN
board, with no applied-move count and its own report heading."""
import re
import time

from conftest import run_pipes, run_pty
from test_opt3 import BOARD_HEAD, BOARD_TITLE, BOARD_TOP, read_list, wait_until, write_hexagon


def test_dialog_board_and_bye(workdir):
    write_hexagon(workdir)
    s = run_pty("opt2", cwd=workdir)
    s.wait_for("list file        = ")
    assert s.at(20, 6, 37) == " Local optimization - examples       "
    assert s.at(20, 7, 37) == " Traveling salesman problem / 2-OPT  "
    for name, label in (("hexagon.lst", "solutions file   = "), ("hexagon.sol", "data file        = "),
                        ("hexagon.dis", "xy file          = ")):
        s.send(name + "\r")
        s.wait_for(label)
    assert s.at(20, 12, 30) == "list file        = hexagon.lst"
    assert s.at(20, 16, 30) == "data file        = hexagon.dis"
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
    time.sleep(1.5)
    s.send("\x1b")
    s.wait_for("B Y E")
    assert s.at(30, 12, 5) == "B Y E"
    s.send("\r")
    assert s.finish() == 0
    lines = read_list(workdir)
    assert lines[1] == " Traveling salesman problem / 2-OPT  "
    assert "Shortest cycle" in lines and "Shortest cycle: " not in lines
    assert any(re.fullmatch(r" {7}3 {5}2400 > .*", line) for line in lines)


def test_pipes_usage_and_run(workdir):
    r = run_pipes("opt2", ["only-one"], cwd=workdir)
    assert r.returncode == 0 and r.stdout.startswith(b"USE:  opt2 ")
    write_hexagon(workdir)
    r = run_pipes("opt2", ["hexagon.lst", "hexagon.sol", "hexagon.dis", "hexagon.xy"], input_bytes=b"\x1b",
                  cwd=workdir)
    assert r.returncode == 0
    assert "       1     2400 > " in "\n".join(read_list(workdir))
