"""tspconv through pipes: conversions, errors with exit code 1, and no
file replaced without --force."""
import os

from conftest import EXAMPLES, run_pipes
from files import read, write


def test_import_writes_the_bundled_files_and_refuses_to_replace_them(workdir):
    tsp = os.path.join(EXAMPLES, "tsplib", "eil76.tsp")
    r = run_pipes("tspconv", ["import", tsp], cwd=workdir)
    assert r.returncode == 0, r.stdout
    assert b"76 nodes: refused by bbtsp (at most 50), enumerat (at most 20)" in r.stdout
    for ext in (".dis", ".xy"):
        assert read(workdir, "eil76" + ext) == read(EXAMPLES, "eil76" + ext)
    write(workdir, "eil76.dis", "mine\r\n")
    r = run_pipes("tspconv", ["import", tsp], cwd=workdir)
    assert r.returncode == 1
    assert b"eil76.dis, eil76.xy exist; nothing written (--force replaces)" in r.stdout
    assert read(workdir, "eil76.dis") == b"mine\r\n"
    r = run_pipes("tspconv", ["import", tsp, "--force"], cwd=workdir)
    assert r.returncode == 0 and b"replacing eil76.dis" in r.stdout
    assert read(workdir, "eil76.dis") == read(EXAMPLES, "eil76.dis")


def test_errors_name_what_and_where_with_their_exit_codes(workdir):
    write(workdir, "bad.tsp", "NAME: bad\nTYPE: TSP\nDIMENSION: 2\nEDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORDS\n")
    write(workdir, "short.tsp", "NAME: s\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: LOWER_ROW\n"
                                "EDGE_WEIGHT_SECTION\n1 2\n")
    cases = [
        (["import", "bad.tsp"], b"bad.tsp, line 5: unknown keyword NODE_COORDS", 1),
        (["import", "short.tsp"], b"short.tsp, line 6: EDGE_WEIGHT_SECTION holds 2 of the 3 numbers it needs", 1),
        (["import", "none.tsp"], b"Runtime error 002 at opening TSPLIB file none.tsp.", 2),
        (["xy", "none"], b"Runtime error 002 at opening xy file none.xy.", 2),
        (["export", "none"], b"Runtime error 002 at opening data file none.dis.", 2),
        (["tour", "none.tour", "x"], b"Runtime error 002 at opening TSPLIB file none.tour.", 2),
        (["convert", "x"], b"tspconv: unknown subcommand convert", 2),
    ]
    for args, said, code in cases:
        r = run_pipes("tspconv", args, cwd=workdir)
        assert r.returncode == code, args
        assert said in r.stdout.replace(b"\n", b""), (args, r.stdout)  # long messages wrap at 80
        assert said in r.stderr and r.stderr.count(b"\n") == 1, r.stderr  # one whole line for scripts
    assert sorted(os.listdir(workdir)) == ["bad.tsp", "short.tsp"]


def test_a_users_problem_goes_out_and_comes_back(workdir):
    assert run_pipes("scatter", ["p", "8", "500"], cwd=workdir).returncode == 0
    assert run_pipes("tspconv", ["xy", "p"], cwd=workdir).returncode == 0
    write(workdir, "p.sol", "  1  2  3  4  5  6  7  8\r\n  1  3  2  4  5  6  7  8\r\n")
    r = run_pipes("tspconv", ["export", "p"], cwd=workdir)
    assert r.returncode == 0, r.stdout
    assert read(workdir, "p.tsp").startswith(b"NAME: p\r\nTYPE: TSP\r\n")
    assert run_pipes("tspconv", ["import", "p.tsp", "q"], cwd=workdir).returncode == 0
    assert read(workdir, "q.dis") == read(workdir, "p.dis")
    assert b"\r\nDISPLAY_DATA_SECTION\r\n" in read(workdir, "p.tsp")
    assert run_pipes("tspconv", ["tour", "p.2.tour", "q"], cwd=workdir).returncode == 0
    assert read(workdir, "q.sol") == b"  1  3  2  4  5  6  7  8\r\n"
    r = run_pipes("tspconv", ["export", "p"], cwd=workdir)
    assert r.returncode == 1 and b"p.tsp, p.1.tour, p.2.tour exist" in r.stdout.replace(b"\n", b"")


TOUR4 = "NAME: t\nTYPE: TOUR\nDIMENSION: 4\nTOUR_SECTION\n2\n1\n4\n3\n-1\nEOF\n"
XY4 = "    4     100\n 1 1\n 2 2\n 3 3\n 4 4\r\n"
XY5 = "    5     100\n 1 1\n 2 2\n 3 3\n 4 4\n 5 5\r\n"


def test_a_tour_is_checked_against_what_the_problem_has(workdir):
    # (files of the problem p, what tspconv says, whether the tour is appended)
    cases = [
        ({"p.xy": XY4}, b"appended the tour of t.tour to p.sol", True),
        ({"p.xy": XY5}, b"t.tour has 4 nodes, p.xy 5", False),
        ({"p.sol": "  1  3  2  4\r\n\r\n"}, b"appended", True),
        ({"p.sol": "  1  2  3  4\r\n  1  2  3  4  5\r\n"}, b"t.tour has 4 nodes, the tour on line 2 of p.sol 5", False),
        ({"p.xy": XY4, "p.sol": "  1  2  3\r\n"}, b"t.tour has 4 nodes, the tour on line 1 of p.sol 3", False),
        ({}, b"tspconv: no p.dis, p.xy or p.sol to check the tour of t.tour against; nothing written", False),
    ]
    for files, said, appended in cases:
        for name in os.listdir(workdir):
            os.remove(os.path.join(workdir, name))
        write(workdir, "t.tour", TOUR4)
        for name, text in files.items():
            write(workdir, name, text)
        r = run_pipes("tspconv", ["tour", "t.tour", "p"], cwd=workdir)
        assert said in r.stdout.replace(b"\n", b""), (files, r.stdout)
        assert r.returncode == (0 if appended else 1), files
        before = files.get("p.sol", "").encode()
        sol = read(workdir, "p.sol") if os.path.exists(os.path.join(workdir, "p.sol")) else b""
        assert sol == (before + b"  1  4  3  2\r\n" if appended else before), files
