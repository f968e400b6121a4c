#!/usr/bin/python3
"""Solves a symmetric TSP given as a suite .dis matrix with GLPK's glpsol
and the textbook model beside this script (tsp.mod): solve, find the
cycles of the solution, forbid each one as a subtour, and solve again
until the solution is one tour. Prints the cost, the tour from node 1 and
the number of rounds (glpsol runs). Entries are costs as they stand:
bbtsp's forbidding entries (1073741823 and above) are just dear edges here.

Exit codes: 0 solved, 1 the matrix refused, 2 a wrong command line,
3 glpsol missing, failed or without an optimal solution."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

USAGE = "usage: subtour_loop.py DATAFILE.dis"
MODEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tsp.mod")


class Refused(Exception):
    """The input cannot be solved here; the message says why."""


class SolverFailed(Exception):
    """glpsol did not give an optimal solution; the message says what it did."""


def read_matrix(path):
    """The name, n and the n x n entries of a .dis file, read as the suite
    reads it: a UTF-8 byte-order mark skipped, the first line the name,
    then whole numbers between blanks and line ends, character 26 the end."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise Refused(f"{path}: {e.strerror}") from e
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    data = data.split(b"\x1a", 1)[0]
    head, _, rest = data.partition(b"\n")
    name = head.rstrip(b"\r").decode("utf-8", "replace")
    line = 2
    numbers = []
    for m in re.finditer(rb"[^\x00-\x20]+|\n", rest):
        token = m.group()
        if token == b"\n":
            line += 1
            continue
        if not re.fullmatch(rb"[+-]?[0-9]{1,32}", token):
            shown = token[:40].decode("utf-8", "replace")
            raise Refused(f"{path}, line {line}: {shown!r} is not a whole number")
        numbers.append(int(token))
    if not numbers:
        raise Refused(f"{path}: no node count")
    n = numbers[0]
    if n < 3:
        raise Refused(f"{path}: {n} nodes; a tour needs 3 at least")
    entries = numbers[1:]
    if len(entries) < n * n:
        raise Refused(f"{path} ends inside its matrix: {len(entries)} of {n} x {n} = {n * n} entries found")
    rows = [entries[i * n:(i + 1) * n] for i in range(n)]
    for i in range(n):
        for j in range(i + 1, n):
            if rows[i][j] != rows[j][i]:
                raise Refused(f"{path}: not symmetric: row {i + 1} column {j + 1} holds {rows[i][j]}, "
                              f"row {j + 1} column {i + 1} {rows[j][i]}; the subtour loop takes symmetric matrices only")
    return name, n, rows


def write_data(path, n, rows, cuts):
    """The model's data: n, the costs of the edges i < j and the cuts."""
    with open(path, "w") as f:
        f.write(f"data;\nparam n := {n};\nparam c :=\n")
        for i in range(n):
            f.write("".join(f" {i + 1} {j + 1} {rows[i][j]}\n" for j in range(i + 1, n)))
        f.write(";\n")
        f.write("set K := " + " ".join(str(k + 1) for k in range(len(cuts))) + ";\n")
        for k, nodes in enumerate(cuts):
            f.write(f"set S[{k + 1}] := " + " ".join(str(v) for v in nodes) + ";\n")
        f.write("end;\n")


def solve(glpsol, work, n, rows, cuts):
    """One glpsol run: the chosen edges and the objective it reports."""
    data, display, solution = (os.path.join(work, f) for f in ("tsp.dat", "edges.txt", "solution.txt"))
    write_data(data, n, rows, cuts)
    for f in (display, solution):
        if os.path.exists(f):
            os.remove(f)
    r = subprocess.run([glpsol, "--math", MODEL, "--data", data, "--display", display, "--write", solution],
                       stdin=subprocess.DEVNULL, capture_output=True, text=True)
    said = " / ".join((r.stdout + r.stderr).strip().splitlines()[-3:])
    if r.returncode != 0:
        raise SolverFailed(f"glpsol ended with exit code {r.returncode}: {said}")
    try:
        with open(solution) as f:
            status = next((line.split() for line in f if line.startswith("s mip ")), None)
        with open(display) as f:
            edges = [tuple(int(v) for v in line.split()) for line in f if line.strip()]
    except (OSError, ValueError) as e:
        raise SolverFailed(f"glpsol's output unreadable ({e}): {said}") from e
    if status is None or len(status) < 6 or status[4] != "o":
        raise SolverFailed(f"glpsol found no optimal solution: {said}")
    return edges, float(status[5])


def cycles(n, edges):
    """The cycles that the edges form, each as its nodes in order from its
    smallest; every node must have degree 2."""
    near = {v: [] for v in range(1, n + 1)}
    for i, j in edges:
        near[i].append(j)
        near[j].append(i)
    bad = [v for v, us in near.items() if len(us) != 2]
    if bad:
        raise SolverFailed(f"glpsol's solution gives node {bad[0]} degree {len(near[bad[0]])}")
    seen = set()
    found = []
    for start in range(1, n + 1):
        if start in seen:
            continue
        cycle = [start]
        seen.add(start)
        prev, here = start, min(near[start])
        while here != start:
            cycle.append(here)
            seen.add(here)
            a, b = near[here]
            prev, here = here, (b if a == prev else a)
        found.append(cycle)
    return found


def tour_cost(rows, tour):
    """The cost of the closed tour, or None when it is not a tour through
    every node of the matrix once."""
    if sorted(tour) != list(range(1, len(rows) + 1)):
        return None
    return sum(rows[a - 1][b - 1] for a, b in zip(tour, tour[1:] + tour[:1]))


def run(path, glpsol):
    """The optimal tour's cost, the tour and the number of glpsol runs."""
    _, n, rows = read_matrix(path)
    cuts = []
    rounds = 0
    with tempfile.TemporaryDirectory(prefix="subtour-loop-") as work:
        while True:
            edges, objective = solve(glpsol, work, n, rows, cuts)
            rounds += 1
            found = cycles(n, edges)
            if len(found) == 1:
                break
            cuts.extend(sorted(c) for c in found)
    tour = found[0]
    cost = tour_cost(rows, tour)
    # The tour is a cycle through every node once, over the chosen edges
    # (cycles() walked them), and costs what glpsol says it does.
    if cost is None or cost != round(objective):
        raise SolverFailed(f"the tour found costs {cost}, glpsol says {objective}")
    return cost, tour, rounds


def main(argv):
    args = argv[1:]
    if args[:1] == ["--"]:
        args = args[1:]
    elif args[:1] in (["--help"], ["-h"]):
        print(USAGE)
        print(__doc__)
        return 0
    if len(args) != 1 or (args[0].startswith("-") and argv[1] != "--"):
        print(USAGE, file=sys.stderr)
        return 2
    glpsol = shutil.which("glpsol")
    if glpsol is None:
        print("subtour_loop.py: glpsol not found (Debian's glpk-utils)", file=sys.stderr)
        return 3
    # A timeout's SIGTERM still removes the temporary folder.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        cost, tour, rounds = run(args[0], glpsol)
    except Refused as e:
        print(f"subtour_loop.py: {e}", file=sys.stderr)
        return 1
    except SolverFailed as e:
        print(f"subtour_loop.py: {e}", file=sys.stderr)
        return 3
    print(f"cost = {cost}")
    print("tour = " + " ".join(str(v) for v in tour))
    print(f"rounds = {rounds}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
