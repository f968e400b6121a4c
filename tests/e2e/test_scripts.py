"""The suite as a shell script drives it: names taken whole wherever they
come from, and exit codes that tell a finished run from a refused one.
Every row runs the real programs through pipes."""
import csv
import io
import math
import os

import pytest

from conftest import copy_example, run_pipes
from files import read

# Names past every old cut (12 and 40 letters) and past 100, with blanks
# and letters beyond ASCII; a folder in front of some.
LONG_NAMES = {
    "13 letters": "thirteen_abcd",
    "41 letters, a blank": "forty one letters and a blank in the name",
    "over 100, UTF-8": "č" * 30 + "_" + "x" * 75,
    "a path": os.path.join("problems", "deeper", "p" * 50),
}


# Eight points and their rounded distances: small enough to enumerate at
# once in any build.
POINTS = [(10, 10), (900, 40), (480, 950), (60, 600), (700, 700), (300, 300), (950, 500), (200, 880)]
OPTIMUM = "cost = 3374"


def place(workdir, base):
    """The eight-point problem as `base`.dis and `base`.xy (folders made)."""
    os.makedirs(os.path.dirname(os.path.join(workdir, base)), exist_ok=True)
    n = len(POINTS)
    rows = [" ".join(str(round(math.dist(p, q))) for q in POINTS) for p in POINTS]
    with open(os.path.join(workdir, base + ".dis"), "w", newline="") as f:
        f.write("eight\r\n" + f"{n}\r\n" + "".join(r + "\r\n" for r in rows))
    with open(os.path.join(workdir, base + ".xy"), "w", newline="") as f:
        f.write(f"{n:5d}{1000:8d}\r\n" + "".join(f"{x:6d} {y:6d}\r\n" for x, y in POINTS))


def has_line(workdir, name, line):
    return line.encode() in read(workdir, name).split(b"\r\n")


@pytest.mark.parametrize("base", LONG_NAMES.values(), ids=LONG_NAMES.keys())
def test_command_line_names_are_whole_in_every_program(workdir, base):
    place(workdir, base)
    for prog, args in [
        ("opt3", ["--runs", "3", "--seed", "1", base + ".lst", base + ".sol", base + ".dis", base + ".xy"]),
        ("opt2", ["--runs", "3", "--seed", "1", base + ".2.lst", base + ".sol", base + ".dis", base + ".xy"]),
        ("bbtsp", [base + ".bb.lst", base + ".sol", base + ".dis"]),
        ("enumerat", [base + ".en", base, base + ".en"]),
    ]:
        r = run_pipes(prog, args, input_bytes=b"\n", cwd=workdir, timeout=120)
        assert r.returncode == 0, (prog, r.stdout, r.stderr)
        assert r.stderr == b"", (prog, r.stderr)
    assert has_line(workdir, base + ".lst", "solutions file   = " + base + ".sol")
    assert has_line(workdir, base + ".bb.lst", "data file        = " + base + ".dis")
    assert has_line(workdir, base + ".en.lst", "solutions file   = " + base + ".en.sol")
    assert OPTIMUM.encode() in read(workdir, base + ".en.lst")
    # The first batch's tours, then bbtsp's proved optimum, in one file.
    assert b"cost = 3374" in read(workdir, base + ".bb.lst")
    assert len(read(workdir, base + ".sol").split(b"\r\n")) >= 3
    assert run_pipes("scatter", ["--seed", "3", base + ".new", "7", "100"], cwd=workdir).returncode == 0
    assert read(workdir, base + ".new.xy").startswith(b"    7     100\r\n")
    r = run_pipes("tspconv", ["export", base], cwd=workdir)
    assert r.returncode == 0, r.stdout
    assert os.path.exists(os.path.join(workdir, base + ".tsp"))
    r = run_pipes("display", ["--png", base], cwd=workdir, timeout=120)
    assert r.returncode == 0, r.stdout
    assert os.path.exists(os.path.join(workdir, base + ".1.png"))


@pytest.mark.parametrize("base", LONG_NAMES.values(), ids=LONG_NAMES.keys())
def test_typed_names_are_whole(workdir, base):
    place(workdir, base)
    names = [base + ".lst", base + ".sol", base + ".dis"]
    r = run_pipes("bbtsp", [], input_bytes="\n".join(names + [""]).encode(), cwd=workdir, timeout=120)
    assert r.returncode == 0, r.stdout
    assert has_line(workdir, base + ".lst", "data file        = " + base + ".dis")
    r = run_pipes("opt2", [], input_bytes="\n".join([base + ".2.lst", base + ".sol", base + ".dis", base + ".xy",
                                                     "\x1b"]).encode(), cwd=workdir, timeout=120)
    assert r.returncode == 0, r.stdout
    assert has_line(workdir, base + ".2.lst", "xy file          = " + base + ".xy")
    r = run_pipes("enumerat", [], input_bytes="\n".join([base + ".en.lst", base + ".dis", base + ".en.sol", ""])
                  .encode(), cwd=workdir, timeout=120)
    assert r.returncode == 0, r.stdout
    assert OPTIMUM.encode() in read(workdir, base + ".en.lst")


def test_two_batches_whose_names_agree_in_their_first_40_letters_keep_apart(workdir):
    stem = "experiment_on_burma14_with_a_long_descriptive_name"
    assert len(stem) > 40
    place(workdir, "p")
    for seed in ("1", "2"):
        r = run_pipes("opt3", ["--runs", "20", "--seed", seed, "--csv", f"C_{stem}_seed{seed}.csv",
                               f"L_{stem}_seed{seed}.lst", f"S_{stem}_seed{seed}.sol", "p.dis", "p.xy"],
                      cwd=workdir, timeout=120)
        assert r.returncode == 0, r.stderr
    assert sorted(os.listdir(workdir)) == sorted(
        ["p.dis", "p.xy"] + [f"{k}_{stem}_seed{s}.{e}" for s in "12" for k, e in (("C", "csv"), ("L", "lst"),
                                                                                 ("S", "sol"))])
    # Each batch began from random tours: the second read none of the first's.
    for seed in "12":
        rows = list(csv.DictReader(io.StringIO(read(workdir, f"C_{stem}_seed{seed}.csv").decode())))
        assert len(rows) == 20 and {row["start"] for row in rows} == {"random"}, rows[:3]


def test_a_name_the_system_cannot_take_is_refused_by_name(workdir):
    place(workdir, "p")
    too_long = "n" * 256 + ".lst"
    for prog, args in [("bbtsp", [too_long, "p.sol", "p.dis"]),
                       ("opt3", ["--runs", "2", too_long, "p.sol", "p.dis", "p.xy"]),
                       ("enumerat", ["n" * 256, "p", "p"])]:
        r = run_pipes(prog, args, input_bytes=b"\n", cwd=workdir)
        assert r.returncode == 1, (prog, r.stdout)
        assert r.stderr.startswith(b"The name nnnn") and b"longer than the system takes" in r.stderr, r.stderr
        assert r.stderr.count(b"\n") == 1
    assert sorted(os.listdir(workdir)) == ["p.dis", "p.xy"]


NAMES4 = ["t.lst", "t.sol", "t.dis", "t.xy"]
BAD_COMMAND_LINES = [
    # program, arguments, what the one line on standard error says
    ("opt3", ["--runs", "0", *NAMES4], "--runs 0 is not a whole number from 1 to 1000000000000"),
    ("opt3", ["--runs", "x", *NAMES4], "--runs x is not a whole number from 1 to 1000000000000"),
    ("opt2", ["--runs", "5", "--threads", "0", *NAMES4], "--threads 0 is not a whole number from 1 to 1024"),
    ("opt2", ["--seed", "x", *NAMES4], "--seed x is not a whole number from 0 to 18446744073709551615"),
    ("opt3", ["--runs"], "option --runs needs a value"),
    ("opt3", ["--csv", "a.csv", *NAMES4], "option --csv needs --runs"),
    ("opt2", ["--plot", "a.png", *NAMES4], "option --plot needs --runs"),
    ("opt3", ["--runs", "2", "--runs", "3", *NAMES4], "option --runs is given twice"),
    ("scatter", ["--seed", "x", "t", "5", "100"], "--seed x is not a whole number from 0 to 2^64 - 1"),
    ("scatter", ["--seed"], "option --seed needs a value"),
]


@pytest.mark.parametrize("prog, args, why", BAD_COMMAND_LINES, ids=[" ".join(c[1][:3]) for c in BAD_COMMAND_LINES])
def test_a_bad_option_value_is_one_line_and_exit_code_2(workdir, prog, args, why):
    r = run_pipes(prog, args, cwd=workdir)
    assert r.returncode == 2
    assert r.stderr.decode() == f"{prog}: {why}; see {prog} --help\n"
    assert r.stdout == b""
    assert os.listdir(workdir) == []


@pytest.mark.parametrize("prog, args", [
    ("opt3", ["a", "b"]), ("opt2", ["--runs", "3", "a"]), ("bbtsp", ["a"]), ("enumerat", ["a", "b"]),
    ("display", ["a", "b"]), ("scatter", ["a"]), ("tspconv", ["xy"]), ("tspconv", ["convert", "x"]),
    ("opt3", ["--frobnicate", *NAMES4]), ("bbtsp", ["-x"]), ("tspconv", ["--frobnicate"]),
])
def test_a_wrong_command_line_ends_with_exit_code_2(workdir, prog, args):
    r = run_pipes(prog, args, cwd=workdir)
    assert r.returncode == 2, r.stdout
    assert os.listdir(workdir) == []


def test_a_refusal_in_a_pipe_reaches_standard_error_unwrapped(workdir):
    """Refused input is exit code 1, whatever the program; its message is
    one line a script can grep, however long (the screen wraps at 80)."""
    long_dir = os.path.join(workdir, "d" * 70)
    os.makedirs(long_dir)
    place(long_dir, "p")
    copy_example("eil51.xy", long_dir)
    r = run_pipes("opt3", ["--runs", "5", "t.lst", "t.sol", "p.dis", "eil51.xy"], cwd=long_dir)
    assert r.returncode == 1
    assert r.stderr == b"The xy file eil51.xy has 51 nodes, the data file p.dis 8\n"
    dis = os.path.join(long_dir, "p.dis")
    r = run_pipes("bbtsp", ["t.lst", dis, dis], input_bytes=b"\n", cwd=workdir)
    assert r.returncode == 1
    assert r.stderr.decode() == f"The solutions file {dis} and the data file {dis} are the same file\n"
    assert len(r.stderr) > 80 and b"\n" in r.stdout.rstrip(b"\n")  # wrapped on the screen only
