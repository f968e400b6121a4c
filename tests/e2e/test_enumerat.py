"""enumerat end to end: the title, the prompts at their cells, the matrix,
"Press any key", row 24 and the report in a pseudo-terminal; the usage
text; a scripted run of the fast path checked against brute force."""
import itertools
import os
import random

import pytest

from conftest import run_pipes, run_pty
from files import read_lines, write


def enumerat_pty(args=(), **kw):
    return run_pty("enumerat", args, **kw)


def write_problem(workdir, name, title, rows):
    n = len(rows)
    text = f"{title}\r\n{n}\r\n" + "".join(" ".join(str(v) for v in row) + "\r\n" for row in rows)
    write(workdir, name, text)


def brute_force(rows):
    """The lowest cost of a tour through node 1 and how many tours have it."""
    n = len(rows)
    best, count = None, 0
    for rest in itertools.permutations(range(1, n)):
        tour = (0,) + rest
        c = sum(rows[tour[i]][tour[(i + 1) % n]] for i in range(n))
        if best is None or c < best:
            best, count = c, 0
        if c == best:
            count += 1
    return best, count


def tour_cost(rows, tour):
    n = len(tour)
    return sum(rows[tour[i] - 1][tour[(i + 1) % n] - 1] for i in range(n))


FIVE = [[0, 3, 9, 4, 7],
        [5, 0, 2, 8, 6],
        [1, 7, 0, 3, 9],
        [8, 2, 6, 0, 1],
        [2, 9, 4, 5, 0]]


def test_dialog_matrix_counter_and_report(workdir):
    write_problem(workdir, "five.dis", "five towns", FIVE)
    best, _ = brute_force(FIVE)
    s = enumerat_pty(cwd=workdir)
    s.wait_for("list file        = ")
    assert s.at(20, 6, 37) == " Optimization - examples             "
    assert s.at(20, 7, 37) == " Traveling salesman by enumeration   "
    assert s.row(8)[19:56].strip() and s.row(8)[56:].strip() == ""
    assert s.at(20, 12, 19) == "list file        = "
    s.send("five.lst\r")
    s.wait_for("data file        = ")
    assert s.at(20, 14, 19) == "data file        = "
    s.send("five.dis\r")
    s.wait_for("solutions file   = ")
    assert s.at(20, 16, 19) == "solutions file   = "
    s.send("five.sol\r")
    s.wait_for("Press any key")
    s.pump(0.3)
    screen = s.text().split("\n")
    matrix = screen.index("MATRIX")
    assert screen[matrix + 2] == "   X    3    9    4    7"
    assert screen[matrix + 6] == "   2    9    4    5    X"
    s.send("\r")
    s.wait_for("count = ")
    s.pump(0.3)
    screen = s.text().split("\n")
    shortest = screen.index("Shortest cycle:")
    # Row 24 as the enumeration left it, scrolled up by the report: the
    # counter in columns 10-17 and the record cost right behind it.
    counter_row = s.row(shortest)
    assert counter_row[9:17] == "      24"
    assert counter_row[17:23] == f"{best:6d}"
    tour = [int(v) for v in screen[shortest + 2].split()]
    assert sorted(tour) == [1, 2, 3, 4, 5] and tour_cost(FIVE, tour) == best
    assert screen[shortest + 3] == f"cost = {best}"
    assert screen[shortest + 4] == "count = 24"
    listed = read_lines(workdir, "five.lst")
    assert sum(" > " in line for line in listed) == 24
    assert read_lines(workdir, "five.sol") == ["".join(f" {v:2d}" for v in tour), ""]
    assert s.finish() == 0


@pytest.mark.parametrize("args", [["a"], ["a", "b"], ["a", "b", "c", "d"]])
def test_usage_for_other_argument_counts(workdir, args):
    s = enumerat_pty(args, cwd=workdir)
    s.wait_for("example:")
    assert s.finish() == 2
    # The program ends at once: its last screen stays in the shell, from
    # the title on.
    screen = s.text().split("\n")
    title = screen.index(" " * 19 + " Traveling salesman by enumeration")
    assert screen[title + 1].strip()
    assert screen[title + 2 : title + 6] == ["", "USE:  enumerat file_lst file_dis file_sol", "",
                                             "  example:  enumerat test test test"]
    assert os.listdir(workdir) == []


def test_nine_nodes_with_many_ties_against_brute_force(workdir):
    gen = random.Random(9)
    rows = [[gen.randint(0, 5) for _ in range(9)] for _ in range(9)]
    write_problem(workdir, "nine.dis", "nine", rows)
    best, optimal_tours = brute_force(rows)
    done = run_pipes("enumerat", ["nine", "nine", "nine"], input_bytes=b"\n", cwd=workdir)
    assert done.returncode == 0
    listed = read_lines(workdir, "nine.lst")
    assert not any(" > " in line for line in listed)
    assert f"cost = {best}" in listed and "count = 40320" in listed
    # Record and tie lines: counter in 8, cost in 6; the tours at the final
    # record are exactly the optimal ones.
    record_lines = [line for line in listed if len(line) == 14 and line[:8].strip().isdigit()]
    assert sum(int(line[8:]) == best for line in record_lines) == optimal_tours
    tour = [int(v) for v in read_lines(workdir, "nine.sol")[0].split()]
    assert sorted(tour) == list(range(1, 10)) and tour_cost(rows, tour) == best
