"""bbtsp end to end: the dialog, the matrix echo, the wait, the progress
lines and the report, in a pseudo-terminal read back by pyte; scripted runs
through pipes."""
import os

from conftest import copy_example, run_pipes, run_pty
from files import read, write

FOUR_NODES = b"four nodes\r\n4\r\n0 5 8 3\r\n4 0 7 6\r\n9 2 0 4\r\n3 6 5 0\r\n"


def test_dialog_progress_and_report_in_a_terminal(workdir):
    write(workdir, "a.dis", FOUR_NODES)
    s = run_pty("bbtsp", cwd=workdir)
    s.wait_for("list file        = ")
    assert s.at(20, 6, 37) == " Optimization - examples             "
    assert s.at(20, 7, 37) == " Traveling salesman by Branch&Bound  "
    assert len(s.at(20, 8, 37).strip()) > 0
    assert s.at(20, 12, 19) == "list file        = "
    s.send("a.lst\r")
    s.wait_for("solutions file   = ")
    assert s.at(20, 14, 19) == "solutions file   = "
    s.send("a.sol\r")
    s.wait_for("data file        = ")
    assert s.at(20, 16, 19) == "data file        = "
    s.send("a.dis\r")
    s.wait_for("Press any key")
    # The echo starts below the prompts; the line end after "Press any key"
    # has scrolled the screen up by one row.
    assert s.row(11).rstrip() == "                   list file        = a.lst"
    assert s.row(17).rstrip() == "MATRIX"
    assert s.row(19).rstrip() == "   X    5    8    3"
    assert s.row(20).rstrip() == "   4    X    7    6"
    assert s.row(24).rstrip() == "Press any key"
    s.send("\r")
    s.wait_for("cost = 14")
    assert s.finish() == 0
    text = s.text()
    # The last call's line A and the last branching call's line B, written
    # over what stood there, then the report below them.
    assert "                   3 size =   2 cost =        14" in text
    assert "Press any key      2 r =   2 c =   2 most =     10" in text
    lines = [line.rstrip() for line in s.screen.display]
    at = lines.index("Shortest cycle:")
    assert lines[at + 1:at + 3] == ["  1  4  3  2", "cost = 14"]
    assert read(workdir, "a.sol") == b"  1  4  3  2\r\n"
    assert b"counter =      3\r\nShortest cycle:\r\n  1  4  3  2\r\ncost = 14\r\n\r\n" in read(workdir, "a.lst")


def test_names_from_the_command_line_through_pipes(workdir):
    copy_example("burma14.dis", workdir)
    r = run_pipes("bbtsp", ["b.lst", "b.sol", "burma14.dis"], input_bytes=b"\n", cwd=workdir)
    assert r.returncode == 0
    out = r.stdout.decode("utf-8", "replace")
    assert "data file        = burma14.dis" in out
    assert "cost = 3323" in out
    assert read(workdir, "b.sol").endswith(b"\r\n") and len(read(workdir, "b.sol").split()) == 14
    # A second run starts from that tour and appends it again.
    r = run_pipes("bbtsp", ["b.lst", "b.sol", "burma14.dis"], input_bytes=b"\n", cwd=workdir)
    assert r.returncode == 0
    first, second = read(workdir, "b.sol").splitlines()
    assert first == second
    assert b"    1. cycle cost =   3323\r\n" in read(workdir, "b.lst")


def test_wrong_argument_count_shows_usage(workdir):
    r = run_pipes("bbtsp", ["only", "two"], cwd=workdir)
    assert r.returncode == 2
    assert b"usage: bbtsp" in r.stdout
    assert os.listdir(workdir) == []


def test_missing_data_file_reports_the_runtime_error(workdir):
    r = run_pipes("bbtsp", ["m.lst", "m.sol", "none.dis"], cwd=workdir)
    assert r.returncode == 2
    assert b"Runtime error 002 at" in r.stdout
