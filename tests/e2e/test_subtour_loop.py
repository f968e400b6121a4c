"""bench/glpk/subtour_loop.py, the GLPK peer that scripts/bench-exact.sh
times bbtsp against: right on bundled examples (several rounds of cuts
among them), and a refusal for what it cannot take. Needs glpsol
(glpk-utils, installed by scripts/setup.sh)."""
import os
import re
import shutil
import subprocess
import sys

import pytest

from conftest import EXAMPLES

LOOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "glpk", "subtour_loop.py")

pytestmark = pytest.mark.skipif(shutil.which("glpsol") is None, reason="glpsol not installed (glpk-utils)")


def published_optimum(name):
    with open(os.path.join(EXAMPLES, "tsplib", "README.md")) as f:
        return int(re.search(rf"^\| {name} \| .* \| ([0-9]+) \|$", f.read(), re.M).group(1))


def matrix(path):
    with open(path, "rb") as f:
        numbers = [int(v) for v in f.read().split(b"\n", 1)[1].split()]
    n = numbers[0]
    return [numbers[1 + i * n:1 + (i + 1) * n] for i in range(n)]


def loop(workdir, path):
    """The loop on path, its temporary files kept to a folder of the test's."""
    tmp = os.path.join(workdir, "tmp")
    os.makedirs(tmp, exist_ok=True)
    r = subprocess.run([sys.executable, LOOP, path], cwd=workdir, capture_output=True, text=True, timeout=120,
                       env={**os.environ, "TMPDIR": tmp})
    assert os.listdir(tmp) == []
    return r


# burma14 under a name a shell would run a command from: the name is data.
@pytest.mark.parametrize("example,name", [("burma14", "$(touch run); `touch ran`.dis"), ("bayg29", "bayg29.dis")])
def test_the_loop_proves_the_published_optimum_with_a_tour_of_that_cost(workdir, example, name):
    shutil.copy(os.path.join(EXAMPLES, example + ".dis"), os.path.join(workdir, name))
    r = loop(workdir, name)
    assert r.returncode == 0 and r.stderr == "", r.stderr
    said = dict(line.split(" = ", 1) for line in r.stdout.splitlines())
    assert list(said) == ["cost", "tour", "rounds"]
    rows = matrix(os.path.join(workdir, name))
    tour = [int(v) for v in said["tour"].split()]
    assert sorted(tour) == list(range(1, len(rows) + 1)) and tour[0] == 1
    cost = sum(rows[a - 1][b - 1] for a, b in zip(tour, tour[1:] + tour[:1]))
    assert cost == int(said["cost"]) == published_optimum(example)
    # Both need cuts: the first solution holds subtours.
    assert int(said["rounds"]) >= 2
    assert sorted(os.listdir(workdir)) == sorted([name, "tmp"])


def test_an_asymmetric_matrix_is_refused_with_its_first_unequal_pair(workdir):
    r = loop(workdir, os.path.join(EXAMPLES, "br17.dis"))
    assert r.returncode == 1 and r.stdout == ""
    assert r.stderr.splitlines() == [
        f"subtour_loop.py: {EXAMPLES}/br17.dis: not symmetric: row 3 column 4 holds 72, row 4 column 3 74; "
        "the subtour loop takes symmetric matrices only"]
