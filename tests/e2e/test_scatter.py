"""scatter end to end: the usage text byte for byte, the file it writes, the
command-line error with its reason and the file left alone, a failed create,
two runs."""
import os
import re

import pytest

from conftest import run_pipes, run_pty
from files import read

USAGE = b"USE:  scatter file #nodes range\n\n  example:  scatter test 10 1000\n"
POINT = re.compile(rb"( {0,5}\d{1,6}) ( {0,5}\d{1,6})\r\n")


def points(data):
    """Line 1 and the (x, y) of every further line; each line must match."""
    lines = data.split(b"\r\n")
    assert lines[-1] == b"", "the file must end with CR LF"
    pts = []
    for line in lines[1:-1]:
        m = POINT.fullmatch(line + b"\r\n")
        assert m and len(line) == 13, line
        pts.append((int(m.group(1)), int(m.group(2))))
    return lines[0], pts


@pytest.mark.parametrize("args", [[], ["test"], ["test", "10"], ["test", "10", "1000", "x"]])
def test_usage_unless_three_arguments(workdir, args):
    r = run_pipes("scatter", args, cwd=workdir)
    assert r.returncode == 2
    assert r.stdout == USAGE
    assert os.listdir(workdir) == []


def test_writes_count_range_and_points(workdir):
    r = run_pipes("scatter", ["test", "10", "1000"], cwd=workdir)
    assert r.returncode == 0 and r.stdout == b"wrote test.xy: 10 nodes in 0..1000\n"
    head, pts = points(read(workdir, "test.xy"))
    assert head == b"   10    1000"
    assert len(pts) == 10
    assert all(0 <= x <= 1000 and 0 <= y <= 1000 for x, y in pts)


@pytest.mark.parametrize("count, head, n", [
    ("0", b"    0    1000", 0),
    ("255", b"  255    1000", 255),
])
def test_count_runs_from_0_to_255(workdir, count, head, n):
    assert run_pipes("scatter", ["test", count, "1000"], cwd=workdir).returncode == 0
    got_head, pts = points(read(workdir, "test.xy"))
    assert got_head == head and len(pts) == n


def test_range_is_rounded_half_away(workdir):
    assert run_pipes("scatter", ["test", "255", "1000.6"], cwd=workdir).returncode == 0
    head, pts = points(read(workdir, "test.xy"))
    assert head == b"  255    1001"
    assert all(0 <= x <= 1001 and 0 <= y <= 1001 for x, y in pts)


REFUSALS = [
    ("ten", "1000", b"node count ten is not a whole number"),
    ("ten", "x", b"node count ten is not a whole number"),
    ("1.5", "10", b"node count 1.5 is not a whole number"),
    ("256", "1000", b"node count 256 outside 0..255"),
    ("300", "1000", b"node count 300 outside 0..255"),
    ("-1", "1000", b"node count -1 outside 0..255"),
    ("10", "x", b"range x is not a number that fits"),
    ("10", "1e10", b"range 1e10 outside 1..32767"),
    ("10", "1e999", b"range 1e999 is not a number that fits"),
]


@pytest.mark.parametrize("count, rng, why", REFUSALS)
def test_command_line_error_creates_no_file(workdir, count, rng, why):
    r = run_pipes("scatter", ["test", count, rng], cwd=workdir)
    assert r.returncode == 1
    assert r.stdout == b"napaka v ukazni vrstici\n" + why + b"\n"
    assert r.stderr == b"scatter: " + why + b"\n"
    assert os.listdir(workdir) == []


@pytest.mark.parametrize("count, rng, why", REFUSALS)
def test_command_line_error_leaves_an_existing_file_alone(workdir, count, rng, why):
    assert run_pipes("scatter", ["test", "3", "100"], cwd=workdir).returncode == 0
    before = read(workdir, "test.xy")
    r = run_pipes("scatter", ["test", count, rng], cwd=workdir)
    assert r.returncode == 1
    assert r.stdout == b"napaka v ukazni vrstici\n" + why + b"\n"
    assert read(workdir, "test.xy") == before


def test_a_file_that_cannot_be_created_is_a_runtime_error(workdir):
    r = run_pipes("scatter", ["no/such/test", "10", "1000"], cwd=workdir)
    assert r.returncode == 3
    assert r.stdout == b"Runtime error 003 at creating xy file no/such/test.xy.\nNo such file or directory\n"


def test_two_runs_differ(workdir):
    assert run_pipes("scatter", ["a", "50", "30000"], cwd=workdir).returncode == 0
    assert run_pipes("scatter", ["b", "50", "30000"], cwd=workdir).returncode == 0
    assert read(workdir, "a.xy") != read(workdir, "b.xy")


def test_in_a_terminal_it_prints_nothing_but_its_messages(workdir):
    s = run_pty("scatter", ["test", "5", "100"], cwd=workdir)
    assert s.finish() == 0
    assert s.text().strip() == "wrote test.xy: 5 nodes in 0..100"
    assert len(points(read(workdir, "test.xy"))[1]) == 5
    s = run_pty("scatter", ["test", "x", "100"], cwd=workdir)
    assert s.finish() == 1
    assert "napaka v ukazni vrstici" in s.text()


def test_the_same_seed_gives_the_same_file(workdir):
    for name, seed in (("a", "42"), ("b", "42"), ("c", "43")):
        r = run_pipes("scatter", ["--seed", seed, name, "50", "30000"], cwd=workdir)
        assert r.returncode == 0 and r.stdout == f"wrote {name}.xy: 50 nodes in 0..30000\n".encode(), r.stdout
    assert read(workdir, "a.xy") == read(workdir, "b.xy")
    assert read(workdir, "a.xy") != read(workdir, "c.xy")
    assert len(points(read(workdir, "a.xy"))[1]) == 50


@pytest.mark.parametrize("args, why", [
    (["--seed"], b"option --seed needs a value"),
    (["--seed", "-3", "a", "5", "10"], b"--seed -3 is not a whole number from 0 to 2^64 - 1"),
    (["--seed", "1", "--seed", "2", "a", "5", "10"], b"option --seed is given twice"),
])
def test_a_bad_seed_is_a_command_line_error(workdir, args, why):
    r = run_pipes("scatter", args, cwd=workdir)
    assert r.returncode == 2
    assert r.stdout == b""
    assert r.stderr == b"scatter: " + why + b"; see scatter --help\n"
    assert os.listdir(workdir) == []


def test_with_a_seed_the_usage_still_counts_three_names(workdir):
    r = run_pipes("scatter", ["--seed", "1", "a", "5"], cwd=workdir)
    assert r.returncode == 2 and r.stdout == USAGE
