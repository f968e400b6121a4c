"""Wrong answers and destroyed files that users met, one row each: the
input, the program, what the user sees, and what the files hold after.
Every row runs the real program through pipes."""
import fcntl
import itertools
import math
import os
import random
import signal
import subprocess
from dataclasses import dataclass, field
from typing import Callable, Optional

import pytest

from conftest import EXAMPLES, base_env, poll_until, process_state, program
from files import read

CRLF = "\r\n"


def dis(name, rows):
    """A data file: the name, the count, one row per line."""
    return (name + CRLF + str(len(rows)) + CRLF + "".join(" ".join(map(str, r)) + CRLF for r in rows)).encode()


def tour_line(tour):
    return "".join(f" {v:2d}" for v in tour).encode() + b"\r\n"


def cost(m, tour):
    return sum(m[tour[i] - 1][tour[(i + 1) % len(tour)] - 1] for i in range(len(tour)))


def held_karp(m):
    """The optimal tour cost, by dynamic programming over subsets: best[bits,
    last] is the cheapest path from node 0 through the nodes of bits ending
    at last."""
    n = len(m)
    best = {(1 << v, v): m[0][v] for v in range(1, n)}
    for size in range(2, n):
        for subset in itertools.combinations(range(1, n), size):
            bits = sum(1 << v for v in subset)
            for last in subset:
                prev = bits & ~(1 << last)
                best[(bits, last)] = min(best[(prev, k)] + m[k][last] for k in subset if k != last)
    full = (1 << n) - 2
    return min(best[(full, last)] + m[last][0] for last in range(1, n))


def random_matrix(n, lo, hi, seed, symmetric=False):
    rng = random.Random(seed)
    m = [[0] * n for _ in range(n)]
    for i in range(n):
        for j in range(n):
            if i != j:
                m[i][j] = m[j][i] if symmetric and j < i else rng.randint(lo, hi)
    return m


def euclidean(n, span, seed):
    rng = random.Random(seed)
    pts = [(rng.uniform(0, span), rng.uniform(0, span)) for _ in range(n)]
    return [[0 if i == j else int(math.hypot(p[0] - q[0], p[1] - q[1]) + 0.5) for j, q in enumerate(pts)]
            for i, p in enumerate(pts)]


def xy(n):
    return (f"{n:5d}{1000:8d}" + CRLF + "".join(f"{37 * v % 1000:6d} {91 * v % 1000:6d}" + CRLF
                                                for v in range(1, n + 1))).encode()


def lines(data):
    return data.decode("latin-1").split(CRLF)


def reported_cost(data):
    return int(next(l for l in lines(data) if l.startswith("cost = ")).split("=")[1])


def last_tour(data, n):
    return [int(x) for x in lines(data)[-2].split()][:n]


def shortest_cycle(data):
    """The cost and tour of the workbench's report line, which must read
    back as its numbers: the cost, '>', then the nodes."""
    line = lines(data)[-2]
    cost_text, rest = line.split(" > ")
    return int(cost_text), [int(v) for v in rest.split()]


@dataclass
class Row:
    name: str
    program: str
    args: list
    files: dict                      # name -> bytes, written before the run
    keys: bytes = b"\n"
    exit_code: int = 0
    says: list = field(default_factory=list)      # texts the user sees
    unchanged: list = field(default_factory=list)  # files that must keep their bytes
    absent: list = field(default_factory=list)     # files that must not exist
    check: Optional[Callable] = None  # check(files_after, stdout)
    as_nobody: bool = False           # run without root's right to read any file
    modes: dict = field(default_factory=dict)     # name -> file mode
    after: str = ""                   # what the files hold, for the README's table
    fifos: list = field(default_factory=list)     # names made FIFOs before the run
    held: list = field(default_factory=list)      # files another run holds locked during it


FOUR = [[0, 5, 8, 3], [4, 0, 7, 6], [9, 2, 0, 4], [3, 6, 5, 0]]
WIDE = random_matrix(8, 30000, 45348, seed=8, symmetric=True)
EUCLID = [euclidean(10, 8000, seed) for seed in range(12)]
NEGATIVE = [random_matrix(7, -100, 100, seed) for seed in range(6)]
BYTES4K = bytes(random.Random(4).randrange(256) for _ in range(4096))


def brute_force(m):
    n = len(m)
    return min(cost(m, [1, *p]) for p in itertools.permutations(range(2, n + 1)))


def check_workbench_costs(m):
    def check(files, out):
        c, tour = shortest_cycle(files["w.lst"])
        assert sorted(tour) == list(range(1, len(m) + 1))
        assert c == cost(m, tour) > 0
    return check


def check_optimum(listfile, m, reference):
    def check(files, out):
        c = reported_cost(files[listfile])
        assert c == reference(m)
        assert cost(m, last_tour(files[listfile.replace(".lst", ".sol")], len(m))) == c
    return check


def check_cycle_lines(count):
    def check(files, out):
        assert sum(1 for l in lines(files["b.lst"]) if ". cycle cost = " in l) == count
    return check


ROWS = [
    # 1. Costs and counts are whole.
    Row("opt2 reports the real cost of wide entries", "opt2", ["w.lst", "w.sol", "w.dis", "w.xy"],
        {"w.dis": dis("wide", WIDE), "w.xy": xy(8)}, keys=b"a", check=check_workbench_costs(WIDE)),
    Row("opt3 reads 40000 as 40000", "opt3", ["w.lst", "w.sol", "w.dis", "w.xy"],
        {"w.dis": dis("wide", WIDE), "w.xy": xy(8)}, keys=b"\x1b", check=check_workbench_costs(WIDE)),
    *[Row(f"enumerat finds the optimum of Euclidean instance {k} in a range of 8000", "enumerat", ["e", "e", "e"],
          {"e.dis": dis("euclid", m)}, check=check_optimum("e.lst", m, held_karp)) for k, m in enumerate(EUCLID)],
    *[Row(f"bbtsp agrees on Euclidean instance {k}", "bbtsp", ["b.lst", "b.sol", "b.dis"],
          {"b.dis": dis("euclid", m)}, check=check_optimum("b.lst", m, held_karp)) for k, m in enumerate(EUCLID)],
    Row("enumerat never writes a tour of zeros", "enumerat", ["e", "e", "e"],
        {"e.dis": dis("dear", [[0 if i == j else 10000 for j in range(4)] for i in range(4)])},
        says=["cost = 40000"], check=lambda f, o: f["e.sol"] == tour_line([1, 2, 3, 4])),
    Row("enumerat counts every tour of 14 nodes", "enumerat", ["burma14", "burma14", "burma14"],
        {"burma14.dis": open(os.path.join(EXAMPLES, "burma14.dis"), "rb").read()},
        says=["cost = 3323", "count = 6227020800"]),
    *[Row(f"{prog} takes 65537 nodes whole", prog, args, {"n.dis": b"p\r\n65537\r\n0 1 2 0\r\n", "n.xy": xy(2)},
          exit_code=1, says=[f"Too many nodes; nmax = {nmax:3d}"], absent=["n.sol"] if prog == "enumerat" else [],
          after="n.lst: its head")
      for prog, args, nmax in [("opt3", ["n.lst", "n.sol", "n.dis", "n.xy"], 100),
                               ("bbtsp", ["n.lst", "n.sol", "n.dis"], 50), ("enumerat", ["n", "n", "n"], 20)]],
    *[Row(f"bbtsp solves negative matrix {k} exactly", "bbtsp", ["b.lst", "b.sol", "b.dis"],
          {"b.dis": dis("negative", m)}, check=check_optimum("b.lst", m, brute_force)) for k, m in enumerate(NEGATIVE)],
    Row("an enumeration record line keeps count and cost apart", "enumerat", ["e", "e", "e"],
        {"e.dis": dis("wide", [[0, 40000, 40000], [40000, 0, 40000], [40000, 40000, 0]])},
        check=lambda f, o: "       1 120000" in lines(f["e.lst"])),
    Row("node 100 stays apart from its neighbour", "opt2", ["w.lst", "w.sol", "w.dis", "w.xy"],
        {"w.dis": open(os.path.join(EXAMPLES, "kroA100.dis"), "rb").read(),
         "w.xy": open(os.path.join(EXAMPLES, "kroA100.xy"), "rb").read()},
        keys=b"\x1b", check=lambda f, o: sorted(shortest_cycle(f["w.lst"])[1]) == list(range(1, 101))),
    # 2. Files that do not belong together, or end early.
    Row("opt3 refuses an xy file of other nodes", "opt3", ["t.lst", "t.sol", "t.dis", "t.xy"],
        {"t.dis": dis("ten", random_matrix(10, 1, 99, 1)), "t.xy": xy(51)},
        exit_code=1, says=["The xy file t.xy has 51 nodes, the data file t.dis 10"],
        after="t.lst: its head, the node table and the message; no run",
        check=lambda f, o: "Shortest cycle" not in f["t.lst"].decode("latin-1")),
    Row("opt3 refuses an empty data file", "opt3", ["t.lst", "t.sol", "t.dis", "t.xy"],
        {"t.dis": b"", "t.xy": xy(6)}, exit_code=1, says=["Too few nodes; n = 0"], after="t.lst: its head and the message"),
    Row("opt2 refuses 4 KB of random bytes", "opt2", ["t.lst", "t.sol", "t.dis", "t.xy"],
        {"t.dis": BYTES4K, "t.xy": xy(6)}, exit_code=1, says=["Too few nodes; n = 0"], after="t.lst: its head and the message",
        check=lambda f, o: "Shortest cycle" not in f["t.lst"].decode("latin-1")),
    Row("a matrix without its diagonal says so", "bbtsp", ["b.lst", "b.sol", "b.dis"],
        {"b.dis": b"three\r\n3\r\n5 8\r\n4 7\r\n9 2\r\n"}, exit_code=1,
        says=["Data file b.dis ends inside its matrix: 6 of 3 x 3 = 9 entries found (the diagonal entries must be "
              "there too)"], absent=["b.sol"]),
    Row("enumerat takes its base names whole", "enumerat", ["problem12345"] * 3,
        {"problem12345.dis": dis("four", FOUR), "problem12345": b"precious\r\n"}, unchanged=["problem12345"],
        check=lambda f, o: reported_cost(f["problem12345.lst"]) == 14 and "problem12345.sol" in f),
    Row("a data file typed as the list file is not overwritten", "enumerat", [],
        {"t.dis": dis("four", FOUR)}, keys=b"t.dis\nt.dis\nt.sol\n",
        exit_code=1, says=["The list file t.dis and the data file t.dis are the same file"], unchanged=["t.dis"],
        absent=["t.sol"]),
    Row("opt3 refuses the data file as its solutions file", "opt3", [],
        {"t.dis": dis("four", FOUR), "t.xy": xy(4)}, keys=b"t.lst\nt.dis\nt.dis\n",
        exit_code=1, says=["The solutions file t.dis and the data file t.dis are the same file"],
        unchanged=["t.dis"]),
    # 3. Nothing already written is lost.
    Row("an appended tour starts on a line of its own", "bbtsp", ["b.lst", "b.sol", "b.dis"],
        {"b.dis": dis("four", FOUR), "b.sol": b"  1  2  3  4"},
        check=lambda f, o: f["b.sol"] == b"  1  2  3  4\r\n  1  4  3  2\r\n"),
    *[Row(f"bbtsp keeps an unreadable {role} file", "bbtsp", ["b.lst", "b.sol", "b.dis"],
          {"b.dis": dis("four", FOUR), f"b.{ext}": b"keep me\r\n"}, exit_code=5,
          says=[f"Runtime error 005 at opening {role} file b.{ext}."], unchanged=[f"b.{ext}"],
          as_nobody=True, modes={f"b.{ext}": 0o200}) for role, ext in [("list", "lst"), ("solutions", "sol")]],
    Row("opt2 keeps an unreadable solutions file", "opt2", ["t.lst", "t.sol", "t.dis", "t.xy"],
        {"t.dis": dis("four", FOUR), "t.xy": xy(4), "t.sol": b"keep me\r\n"}, exit_code=5,
        says=["Runtime error 005 at opening solutions file t.sol."], unchanged=["t.sol"],
        as_nobody=True, modes={"t.sol": 0o200}),
    Row("enumerat keeps the old solutions file when it refuses", "enumerat", ["e", "e", "e"],
        {"e.dis": b"big\r\n21\r\n", "e.sol": b"  1  2\r\n"}, exit_code=1, says=["Too many nodes; nmax =  20"],
        unchanged=["e.sol"]),
    Row("scatter checks its arguments before it writes", "scatter", ["t", "x", "10"],
        {"t.xy": b"    1    1000\r\n     5      5\r\n"},
        exit_code=1, says=["napaka v ukazni vrstici", "node count x is not a whole number"], unchanged=["t.xy"]),
    Row("scatter refuses 300 nodes", "scatter", ["t", "300", "1000"],
        {"t.xy": b"    1    1000\r\n     5      5\r\n"},
        exit_code=1, says=["napaka v ukazni vrstici", "node count 300 outside 0..255"], unchanged=["t.xy"]),
    Row("bbtsp reads past blank lines after the last tour", "bbtsp", ["b.lst", "b.sol", "b.dis"],
        {"b.dis": dis("four", FOUR), "b.sol": b"  1  2  3  4\r\n\r\n\r\n"}, says=["cost = 14"],
        check=check_cycle_lines(1)),
    Row("opt3 reads past blank lines after the last tour", "opt3", ["t.lst", "t.sol", "t.dis", "t.xy"],
        {"t.dis": dis("four", FOUR), "t.xy": xy(4), "t.sol": b"  1  2  3  4\r\n\r\n"}, keys=b"\x1b",
        check=lambda f, o: "Shortest cycle: " in lines(f["t.lst"])),
    *[Row(f"{prog} refuses a bad tour naming its line", prog, args,
          {"t.dis": dis("four", FOUR), "t.xy": xy(4), "t.sol": b"  1  2  3  4\r\n  1  2  2  4\r\n\r\n"},
          exit_code=1, says=["Bad tour in the solutions file: t.sol, line 2: node 2 repeated"], unchanged=["t.sol"],
          check=lambda f, o: "Bad tour in the solutions file: t.sol, line 2: node 2 repeated" in lines(f["t.lst"]))
      for prog, args in [("opt3", ["t.lst", "t.sol", "t.dis", "t.xy"]), ("bbtsp", ["t.lst", "t.sol", "t.dis"])]],
    Row("bbtsp stops before the search when the list file cannot be written", "bbtsp",
        ["/dev/full", "b.sol", "b.dis"], {"b.dis": dis("four", FOUR), "b.sol": tour_line([1, 2, 3, 4])},
        exit_code=101, says=["Runtime error 101 at writing list file /dev/full."], unchanged=["b.sol"]),
    Row("bbtsp refuses a device as its solutions file", "bbtsp", ["b.lst", "/dev/zero", "b.dis"],
        {"b.dis": dis("four", FOUR)}, exit_code=5,
        says=["Runtime error 005 at opening solutions file /dev/zero, which is not a regular file."],
        after="b.lst: its head"),
    Row("display --png refuses a node the solvers refuse", "display", ["--png", "t"],
        {"t.xy": xy(4), "t.sol": tour_line([1, 2, 3, 4]) + tour_line([1, 2, 3, 99])}, exit_code=1,
        says=["Bad tour in the solutions file: t.sol, line 2: node 99 outside 1..4"], absent=["t.1.png"]),
    Row("display --figure refuses a tour split over two lines", "display", ["--figure", "t"],
        {"t.xy": xy(4), "t.sol": tour_line([1, 2]) + tour_line([3, 4])}, exit_code=1,
        says=["Bad tour in the solutions file: t.sol, line 1: the line holds 2 of 4 nodes"], absent=["t.1.png"]),
    Row("display replaces a picture only with --force", "display", ["--png", "t"],
        {"t.xy": xy(4), "t.sol": tour_line([1, 2, 3, 4]), "t.1.png": b"mine"}, exit_code=1,
        says=["t.1.png exists; nothing written (--force replaces)"], unchanged=["t.1.png"]),
    # 4. Hostile input, round two.
    *[Row(f"{prog} refuses a number longer than 32 characters in its {role} file", prog, args, files,
          exit_code=1, says=[said], after=after, check=lambda f, o: "Shortest cycle" not in f.get("t.lst", b"").decode())
      for prog, args, role, files, said, after in [
          ("bbtsp", ["t.lst", "t.sol", "t.dis"], "data",
           {"t.dis": b"four\r\n4\r\n0 5 8 3\r\n4 0 " + b"0" * 33 + b"7 6\r\n9 2 0 4\r\n3 6 5 0\r\n"},
           "Data file t.dis, line 4: number longer than 32 characters", "t.lst: its head"),
          ("bbtsp", ["t.lst", "t.sol", "t.dis"], "solutions",
           {"t.dis": dis("four", FOUR), "t.sol": tour_line([1, 2, 3, 4]) + b"  1 " + b"0" * 33 + b"2  3  4\r\n"},
           "Solutions file t.sol, line 2: number longer than 32 characters", "t.lst: its head"),
          ("opt3", ["t.lst", "t.sol", "t.dis", "t.xy"], "xy",
           {"t.dis": dis("four", FOUR), "t.xy": xy(4).replace(b"\r\n    74", b"\r\n" + b"0" * 40 + b"74", 1)},
           "Xy file t.xy, line 3: number longer than 32 characters", "t.lst: its head and the node lines before it"),
          ("tspconv", ["export", "t"], "data",
           {"t.dis": b"four\r\n4\r\n0 5 8 3\r\n4 0 " + b"0" * 33 + b"7 6\r\n9 2 0 4\r\n3 6 5 0\r\n"},
           "tspconv: Data file t.dis, line 4: number longer than 32 characters", "no t.tsp"),
      ]],
    *[Row(f"{prog} refuses a matrix one entry short that ends with a line end", prog, args,
          {"t.dis": b"sh\r\n3\r\n0 5 7\r\n5 0\r\n7 3 0\r\n"}, exit_code=1,
          says=["Data file t.dis ends inside its matrix: 8 of 3 x 3 = 9 entries found"], absent=["t.sol"])
      for prog, args in [("bbtsp", ["t.lst", "t.sol", "t.dis"]), ("enumerat", ["t", "t", "t"])]],
    Row("bbtsp skips a byte-order mark in its data and solutions files", "bbtsp", ["b.lst", "b.sol", "b.dis"],
        {"b.dis": b"\xef\xbb\xbf" + dis("four", FOUR), "b.sol": b"\xef\xbb\xbf" + tour_line([1, 2, 3, 4])},
        says=["cost = 14"], check=lambda f, o: (check_cycle_lines(1)(f, o) is None and
                                               "TSP problem      = four" in lines(f["b.lst"]))),
    Row("opt3 skips a byte-order mark in its xy file", "opt3", ["t.lst", "t.sol", "t.dis", "t.xy"],
        {"t.dis": dis("four", FOUR), "t.xy": b"\xef\xbb\xbf" + xy(4)}, keys=b"\x1b",
        check=lambda f, o: "Shortest cycle: " in lines(f["t.lst"])),
    Row("tspconv skips a byte-order mark", "tspconv", ["import", "t.tsp"],
        {"t.tsp": b"\xef\xbb\xbfNAME: t\nTYPE: TSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EUC_2D\n"
                  b"NODE_COORD_SECTION\n1 0 0\n2 3 4\n3 6 8\nEOF\n"},
        check=lambda f, o: f["t.dis"] == b"t\r\n3\r\n0 5 10\r\n5 0 5\r\n10 5 0\r\n"),
    *[Row(f"tspconv refuses {what}", "tspconv", ["import", "t.tsp"], {"t.tsp": text.encode()}, exit_code=1,
          says=["tspconv: t.tsp" + said], absent=["t.dis", "t.xy"])
      for what, text, said in [
          ("display data it cannot place in whole numbers",
           "NAME: t\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: UPPER_ROW\nEDGE_WEIGHT_SECTION\n1 2 3\n"
           "DISPLAY_DATA_SECTION\n1 1e308 0\n2 -1e308 0\n3 0 0\nEOF\n",
           ": DISPLAY_DATA_SECTION: the positions lie too far apart for any scale to bring them into 0..1000"),
          ("GEO latitude 500",
           "NAME: t\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: GEO\nNODE_COORD_SECTION\n1 0 0\n2 500 0\n3 1 1\nEOF\n",
           ", line 4: NODE_COORD_SECTION: node 2 at 500 0 lies beyond latitude -90..90 or longitude -180..180 "
           "(GEO's DDD.MM)"),
          ("a second NODE_COORD_SECTION",
           "NAME: t\nDIMENSION: 2\nEDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n1 0 0\n2 3 4\n"
           "NODE_COORD_SECTION\n1 0 0\n2 6 8\nEOF\n",
           ", line 7: a second NODE_COORD_SECTION (the first is on line 4)"),
          ("coordinates without EDGE_WEIGHT_TYPE", "NAME: t\nDIMENSION: 2\nNODE_COORD_SECTION\n1 0 0\n2 3 4\nEOF\n",
           ": no EDGE_WEIGHT_TYPE to compute the distances of NODE_COORD_SECTION with (such as EUC_2D)"),
          ("a DIMENSION beyond its limit at its line",
           "NAME: t\nTYPE: TSP\nDIMENSION: 5000\nEDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: FULL_MATRIX\n"
           "EDGE_WEIGHT_SECTION\n" + "1 " * 5000 + "\n",
           ", line 3: DIMENSION 5000: tspconv converts at most 1000 nodes"),
      ]],
    Row("tspconv export refuses the tours the solvers refuse", "tspconv", ["export", "t"],
        {"t.dis": dis("four", FOUR), "t.sol": b"  1  2  3  4\r\n  1  2  2  4\r\n"}, exit_code=1,
        says=["tspconv: Bad tour in the solutions file: t.sol, line 2: node 2 repeated"], absent=["t.tsp"]),
    *[Row(f"scatter refuses range {m}", "scatter", ["t", "10", m], {"t.xy": b"    1    1000\r\n     5      5\r\n"},
          exit_code=1, says=["napaka v ukazni vrstici", f"range {m} outside 1..32767"], unchanged=["t.xy"])
      for m in ["0", "-100", "32768", "2000000000"]],
    # 5. Files shared, outputs checked.
    *[Row(f"{prog} refuses a {role} file another run holds", prog, args,
          {"t.dis": dis("four", FOUR), "t.xy": xy(4), f"t.{ext}": b"  1  2  3  4\r\n"}, held=[f"t.{ext}"],
          exit_code=1, says=[f"The {role} file t.{ext} is in use by another run"], unchanged=[f"t.{ext}"],
          absent=["t.sol"] if ext == "lst" else [])
      for prog, args, role, ext in [("opt3", ["--runs", "5", "t.lst", "t.sol", "t.dis", "t.xy"], "list", "lst"),
                                    ("bbtsp", ["t.lst", "t.sol", "t.dis"], "solutions", "sol")]],
    Row("tspconv tour refuses a solutions file another run holds", "tspconv", ["tour", "t.tour", "t"],
        {"t.dis": dis("four", FOUR), "t.sol": b"  1  2  3  4\r\n",
         "t.tour": b"NAME: t.tour\nTYPE: TOUR\nDIMENSION: 4\nTOUR_SECTION\n1\n3\n2\n4\n-1\nEOF\n"}, held=["t.sol"],
        exit_code=1, says=["The solutions file t.sol is in use by another run"], unchanged=["t.sol"]),
    Row("opt3 refuses a FIFO as its list file", "opt3", ["--runs", "5", "q.lst", "q.sol", "t.dis", "t.xy"],
        {"t.dis": dis("four", FOUR), "t.xy": xy(4)}, fifos=["q.lst"], exit_code=5,
        says=["Runtime error 005 at opening list file q.lst, which is not a regular file."], absent=["q.sol"]),
    Row("opt3 refuses a FIFO as its csv file", "opt3", ["--runs", "5", "--csv", "q.csv", "t.lst", "t.sol", "t.dis", "t.xy"],
        {"t.dis": dis("four", FOUR), "t.xy": xy(4)}, fifos=["q.csv"], exit_code=5,
        says=["Runtime error 005 at opening csv file q.csv, which is not a regular file."], after="t.lst: its head"),
    Row("bbtsp says when no tour avoids the forbidden edges", "bbtsp", ["f.lst", "f.sol", "f.dis"],
        {"f.dis": dis("forbidden", [[0, 1100000000, 1100000000, 100], [1100000000, 0, 100, 1100000000],
                                    [1100000000, 100, 0, 1100000100], [100, 1100000000, 1100000000, 0]])},
        exit_code=1, says=["No tour without a forbidden edge", "2200000200 (the cheapest tour through forbidden edges)"],
        absent=["f.sol"], after="f.lst: the search and that tour",
        check=lambda f, o: "Shortest cycle" not in f["f.lst"].decode("latin-1")),
    Row("a plot that cannot be written is reported", "opt3", ["--runs", "5", "--plot", "/dev/full", *["t.lst", "t.sol", "t.dis", "t.xy"]],
        {"t.dis": dis("four", FOUR), "t.xy": xy(4)}, exit_code=101,
        says=["Runtime error 101 at writing plot file /dev/full."], after="t.lst, t.sol: complete",
        check=lambda f, o: "Shortest cycle" in f["t.lst"].decode("latin-1") and f["t.sol"].endswith(b"\r\n")),
    Row("a batch checks every start tour before its first run", "opt3", ["--runs", "2", "t.lst", "t.sol", "t.dis", "t.xy"],
        {"t.dis": dis("four", FOUR), "t.xy": xy(4), "t.sol": tour_line([1, 2, 3, 4]) * 4 + b"  1  2  5  4\r\n"},
        exit_code=1, says=["Bad tour in the solutions file: t.sol, line 5: node 5 outside 1..4"], unchanged=["t.sol"],
        after="t.lst: its head and the message; no run",
        check=lambda f, o: "Shortest cycle" not in f["t.lst"].decode("latin-1")),
    *[Row(f"opt3 --{opt} replaces a file only with --force", "opt3",
          ["--runs", "5", f"--{opt}", name, "t.lst", "t.sol", "t.dis", "t.xy"],
          {"t.dis": dis("four", FOUR), "t.xy": xy(4), name: b"keep me\r\n"}, exit_code=1,
          says=[f"The {opt} file {name} exists; --force replaces it"], unchanged=[name], absent=["t.lst", "t.sol"])
      for opt, name in [("csv", "t.csv"), ("plot", "t.png")]],
    Row("enumerat keeps a solutions file it cannot read", "enumerat", ["e", "e", "e"],
        {"e.dis": dis("four", FOUR), "e.sol": b"keep me\r\n"}, exit_code=5,
        says=["Runtime error 005 at opening solutions file e.sol."], unchanged=["e.sol"], absent=["e.lst"],
        as_nobody=True, modes={"e.sol": 0o200}),
]


def is_refusal(row):
    return bool(row.says) and not any(text.startswith("cost = ") for text in row.says)


def refusal_table(rows=None):
    """The README's table of refusals and errors, made from the rows."""
    out = ["| case | program | the user sees | exit code | the files after |", "|---|---|---|---|---|"]
    for row in rows or ROWS:
        if not is_refusal(row):
            continue
        after = [f"{n} as it was" for n in row.unchanged] + [f"no {n}" for n in row.absent]
        after += [row.after] if row.after else []
        out.append(f"| {row.name} | `{row.program}` | " + " / ".join(f'"{t}"' for t in row.says) +
                   f" | {row.exit_code} | " + "; ".join(after) + " |")
    return "\n".join(out) + "\n"


def test_the_readme_lists_every_refusal():
    """The README's table is this one: `python3 tests/e2e/test_sound_answers.py`
    prints it anew."""
    readme = open(os.path.join(os.path.dirname(__file__), "..", "..", "README.md")).read()
    table = readme.split("<!-- refusals -->\n", 1)[1].split("<!-- /refusals -->", 1)[0]
    assert table == refusal_table()


def run_row(row, workdir):
    for name, data in row.files.items():
        with open(os.path.join(workdir, name), "wb") as f:
            f.write(data)
    for name, mode in row.modes.items():
        os.chmod(os.path.join(workdir, name), mode)
    for name in row.fifos:
        os.mkfifo(os.path.join(workdir, name))
    held = [open(os.path.join(workdir, name), "rb") for name in row.held]
    for f in held:
        fcntl.flock(f, fcntl.LOCK_EX)
    command = [program(row.program), *row.args]
    if row.as_nobody and os.geteuid() == 0:
        os.chmod(workdir, 0o777)
        for name in row.files:
            if name not in row.modes:
                os.chmod(os.path.join(workdir, name), 0o644)
        command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", *command]
    before = {name: row.files[name] for name in row.unchanged}
    # The longest row, every tour of 14 nodes, takes a minute or more in the
    # sanitizer build on a busy machine: the limit only catches a hang.
    r = subprocess.run(command, input=row.keys, cwd=workdir, capture_output=True, timeout=480, env=base_env())
    for f in held:
        f.close()
    out = r.stdout.decode("latin-1")
    flat = out.replace("\n", "")  # a long message wraps at column 80
    assert r.returncode == row.exit_code, out
    for text in row.says:
        assert text in flat, out
    if row.exit_code == 1:
        # A script sees the refusal whole, on one line of standard error.
        err = r.stderr.decode("latin-1")
        assert err.count("\n") == 1 and row.says[-1] in err, err
    for name in row.modes:
        os.chmod(os.path.join(workdir, name), 0o644)
    files = {}
    for name in os.listdir(workdir):
        if name in row.fifos:
            continue
        with open(os.path.join(workdir, name), "rb") as f:
            files[name] = f.read()
    for name, data in before.items():
        assert files.get(name) == data, name
    for name in row.absent:
        assert name not in files, name
    assert not [n for n in files if n.startswith(".tsp-new-")], "a half-written file was left behind"
    if row.check:
        # A check asserts what it looks at, or returns whether it holds.
        assert row.check(files, out) in (None, True), out


@pytest.mark.parametrize("row", ROWS, ids=[r.name for r in ROWS])
def test_row(row, workdir):
    run_row(row, workdir)


def test_a_stopped_search_leaves_the_list_head(workdir):
    """SIGTERM during a long search: the list file holds its head."""
    with open(os.path.join(workdir, "d.dis"), "wb") as f:
        f.write(open(os.path.join(EXAMPLES, "dantzig42.dis"), "rb").read())
    p = subprocess.Popen([program("bbtsp"), "d.lst", "d.sol", "d.dis"], stdin=subprocess.PIPE,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=workdir, env=base_env())
    p.stdin.write(b"\n")
    p.stdin.close()
    # The search has begun: the head is written and the program is busy.
    def searching():
        listed = os.path.join(workdir, "d.lst")
        return p.poll() is not None or (os.path.exists(listed) and b"number of nodes" in read(workdir, "d.lst") and
                                        process_state(p.pid)[0] == "R")
    poll_until(searching, what="the search running")
    assert p.poll() is None, "the search ended too soon to be stopped"
    p.send_signal(signal.SIGTERM)
    p.wait(timeout=30)
    head = lines(open(os.path.join(workdir, "d.lst"), "rb").read())
    assert head[0] == " Optimization - examples             "
    assert "number of nodes  =    42" in head


if __name__ == "__main__":
    print(refusal_table(), end="")
