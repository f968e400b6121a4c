"""opt3 end to end: the dialog at its cells, the TOP TEN board with its box
characters, the applied-move count, "B Y E", the list file; one session
under Xvfb whose screenshot shows the drawn tour; scripted use with pipes."""
import os
import re
import subprocess
import time

import pytest

from conftest import (base_env, copy_example, reading_its_terminal, run_pipes, run_pty, screenshot, send_close_request,
                      wait_until)
from files import read_lines
from hexagon import BOARD_HEAD, BOARD_TITLE, BOARD_TOP, start_dialog, stop_with_esc, write_hexagon



def test_dialog_board_applied_moves_and_bye(workdir):
    s = start_dialog("opt3", "3-OPT", workdir)
    s.send("hexagon.xy\r")
    # Run 1 is drawn in the graphics display; G brings the board, and run 2
    # follows at once in the text display.
    assert s.wait_for_braille(), "run 1 was never drawn"
    s.send("G")
    s.wait_for("T O P   T E N")
    wait_until(s, lambda: "2400.0000" in s.row(8), what="run 2 on place 2")
    assert s.at(30, 1, 39) == BOARD_TOP
    assert s.at(30, 2, 39) == BOARD_TITLE
    assert s.at(30, 6, 39) == BOARD_HEAD
    assert s.at(30, 7, 39) == "║  1 │         1  │        2400.0000  ║"
    assert s.at(30, 8, 39) == "║  2 │         2  │        2400.0000  ║"
    assert s.at(30, 18, 39) == "║              2  │        2400.0000  ║"
    assert s.at(30, 22, 39) == "║ ESC   - stop      G - graphic       ║"
    assert re.fullmatch(r" *\d+", s.at(10, 20, 6)), repr(s.at(10, 20, 6))
    lines = stop_with_esc(s, workdir)
    assert lines[0] == " Local optimization - examples       "
    assert "Shortest cycle: " in lines
    assert lines[-2] == "        " + "     2400" + " > " + lines[-2][20:]
    assert sorted(lines[-2][20:].split()) == ["1", "2", "3", "4", "5", "6"]


def dark_and_lit(png):
    """Counts of the most common colour and of all other pixels."""
    ppm = subprocess.run(["convert", png, "ppm:-"], capture_output=True, check=True, timeout=30).stdout
    parts = ppm.split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    data = parts[4]
    counts = {}
    for i in range(0, width * height * 3, 3):
        px = data[i:i + 3]
        counts[px] = counts.get(px, 0) + 1
    background = max(counts.values())
    return background, width * height - background


def test_xvfb_window_shows_the_tour(workdir, xvfb):
    write_hexagon(workdir, solutions=" 1  2  3  4  5  6\r\n")
    s = run_pty("opt3", ["hexagon.lst", "hexagon.sol", "hexagon.dis", "hexagon.xy"], cwd=workdir, display=xvfb)
    shot = os.path.join(workdir, "shot.png")
    lit = 0
    end = time.time() + 20
    while time.time() < end:
        s.pump(0.5)
        screenshot(xvfb, shot)
        lit = dark_and_lit(shot)[1]
        # The frame and six edges of the hexagon make a few thousand pixels.
        if lit > 2000:
            break
    assert lit > 2000, f"the window shows {lit} lit pixels"
    s.send("\x1b")
    s.wait_for("B Y E")
    s.send("\r")
    assert s.finish() == 0
    assert "       1     2400 >   1  2  3  4  5  6" in read_lines(workdir, "hexagon.lst")


@pytest.mark.parametrize("key", ["q", "\x1b", " ", "x"], ids=["q", "ESC", "SPACE", "a letter"])
def test_any_key_at_bye_ends_the_program(workdir, key):
    write_hexagon(workdir)
    s = run_pty("opt3", ["hexagon.lst", "hexagon.sol", "hexagon.dis", "hexagon.xy"], cwd=workdir)
    s.wait_for_braille()
    s.send("\x1b")
    s.wait_for("B Y E")
    s.send(key)
    assert s.finish() == 0
    assert "B Y E" in s.text()
    assert read_lines(workdir, "hexagon.lst")[-2].startswith("             2400 > ")


def test_closing_the_window_ends_the_program_without_a_wait(workdir, xvfb):
    write_hexagon(workdir)
    s = run_pty("opt3", ["hexagon.lst", "hexagon.sol", "hexagon.dis", "hexagon.xy"], cwd=workdir, display=xvfb)
    found = subprocess.run(["xdotool", "search", "--sync", "--class", "opt3"], env=base_env(display=xvfb),
                           capture_output=True, timeout=30)
    send_close_request(xvfb, found.stdout.split()[-1].decode())
    assert s.finish(timeout=30) == 0
    assert "B Y E" in s.text()
    assert read_lines(workdir, "hexagon.lst")[-2].startswith("             2400 > ")


def test_pipes_run_scripted_and_report(workdir):
    write_hexagon(workdir)
    r = run_pipes("opt3", ["hexagon.lst", "hexagon.sol", "hexagon.dis", "hexagon.xy"], input_bytes=b"Gabc\x1b",
                  cwd=workdir)
    assert r.returncode == 0, r.stdout
    assert b"B Y E" in r.stdout
    # G after run 1 (drawn) brings the board; four more runs follow.
    lines = read_lines(workdir, "hexagon.lst")
    assert sum(1 for line in lines if re.fullmatch(r" {7}\d {5}2400 > .*", line)) == 5
    with open(os.path.join(workdir, "hexagon.sol"), "rb") as f:
        assert len(f.read().split(b"\r\n")) == 6  # five tours and the last line end


def test_bad_tour_stops_with_file_and_line(workdir):
    write_hexagon(workdir, solutions=" 1  2  3  4  5  6\r\n 1  2  3  4  5  9\r\n")
    r = run_pipes("opt3", ["hexagon.lst", "hexagon.sol", "hexagon.dis", "hexagon.xy"], input_bytes=b"abc",
                  cwd=workdir)
    assert r.returncode == 1  # refused input
    assert b"hexagon.sol" in r.stdout and b"line 2" in r.stdout, r.stdout
    # For scripts: the refusal whole on one line of standard error.
    assert r.stderr == b"Bad tour in the solutions file: hexagon.sol, line 2: node 9 outside 1..6\n"
    lines = read_lines(workdir, "hexagon.lst")
    assert "       1     2400 >   1  2  3  4  5  6" in lines
    assert "Bad tour in the solutions file: hexagon.sol, line 2: node 9 outside 1..6" in lines


@pytest.mark.parametrize("args", [["one"], ["a", "b", "c"], ["a", "b", "c", "d", "e"]])
def test_wrong_argument_count_prints_usage(workdir, args):
    r = run_pipes("opt3", args, cwd=workdir)
    assert r.returncode == 2
    assert r.stdout.startswith(b"USE:  opt3 ")
    assert os.listdir(workdir) == []


def test_interrupt_ends_after_the_run_with_report(workdir):
    write_hexagon(workdir)
    s = run_pty("opt3", ["hexagon.lst", "hexagon.sol", "hexagon.dis", "hexagon.xy"], cwd=workdir)
    s.wait_for_input()  # the wait after run 1
    s.send("x")  # continuous mode
    wait_until(s, lambda: not reading_its_terminal(s.pid), what="the runs following each other")
    s.child.kill(2)  # SIGINT
    s.wait_for("B Y E")
    s.send("\r")
    assert s.finish() == 0
    lines = read_lines(workdir, "hexagon.lst")
    assert "\f" in lines and "Shortest cycle: " in lines


def test_bundled_example_runs_from_the_command_line(workdir):
    copy_example("burma14.dis", workdir)
    copy_example("burma14.xy", workdir)
    r = run_pipes("opt3", ["burma14.lst", "burma14.sol", "burma14.dis", "burma14.xy"], input_bytes=b"\x1b",
                  cwd=workdir)
    assert r.returncode == 0
    lines = read_lines(workdir, "burma14.lst")
    assert lines[lines.index("MATRIX") + 2].startswith("   X  153  510 ")
    runs = [line for line in lines if re.fullmatch(r" {7}\d{1,2} +\d+ > .*", line)]
    assert runs and all(int(line.split()[1]) >= 3323 for line in runs)  # 3323 is the optimum
    best = lines[-2]
    assert int(best.split()[0]) == min(int(line.split()[1]) for line in runs)
    assert sorted(int(v) for v in best.split(">")[1].split()) == list(range(1, 15))
