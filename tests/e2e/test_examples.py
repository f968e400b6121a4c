"""The bundled TSPLIB examples: their matrices give the published optimum
for the published optimal tours, and bbtsp proves it."""
import glob
import os
import re

import pytest

from conftest import EXAMPLES, copy_example, run_pipes


def optima():
    table = {}
    with open(os.path.join(EXAMPLES, "tsplib", "README.md")) as f:
        for line in f:
            m = re.match(r"\| (\w+)(?: \(asymmetric\))? \| \d+ \| .* \| (\d+) \|", line)
            if m:
                table[m.group(1)] = int(m.group(2))
    return table


def matrix(name):
    with open(os.path.join(EXAMPLES, name + ".dis"), "rb") as f:
        tokens = f.read().split(b"\r\n", 1)[1].split()
    n = int(tokens[0])
    values = [int(t) for t in tokens[1:1 + n * n]]
    return n, [values[i * n:(i + 1) * n] for i in range(n)]


def opt_tour(path):
    text = open(path).read().upper().split("TOUR_SECTION")[1].split()
    tour = []
    for t in text:
        if t in ("-1", "EOF"):
            break
        tour.append(int(t))
    return tour


@pytest.mark.parametrize("path", sorted(glob.glob(os.path.join(EXAMPLES, "tsplib", "*.opt.tour"))),
                         ids=os.path.basename)
def test_published_tours_cost_the_published_optimum(path):
    name = os.path.basename(path).split(".")[0]
    n, m = matrix(name)
    tour = opt_tour(path)
    assert sorted(tour) == list(range(1, n + 1))
    assert sum(m[tour[i] - 1][tour[(i + 1) % n] - 1] for i in range(n)) == optima()[name]


@pytest.mark.parametrize("name", ["burma14", "gr17", "gr21", "gr24", "ftv33"])
def test_bbtsp_proves_the_optimum(workdir, name):
    copy_example(name + ".dis", workdir)
    r = run_pipes("bbtsp", ["x.lst", "x.sol", name + ".dis"], input_bytes=b"\n", cwd=workdir, timeout=300)
    assert r.returncode == 0
    assert f"cost = {optima()[name]}\n".encode() in r.stdout

