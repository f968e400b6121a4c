"""scripts/experiment.sh on the user's own files: TSPLIB files and .dis/.xy
pairs from a folder outside the clone, and every argument it cannot take
refused with exit code 2 before anything is run or written."""
import os
import shutil

from conftest import EXAMPLES, experiment, experiment_rows, run_pipes

# The cells after the name that two runs of one problem share: nodes, best
# and mean of each program (not the optimum and gap, known for bundled
# examples only, nor the runs per second).
SHARED = (0, 2, 4, 6, 8)


def test_a_folder_of_own_files_gives_the_rows_of_the_same_problems_bundled(workdir):
    mine = os.path.join(workdir, "my problems")
    os.mkdir(mine)
    shutil.copy(os.path.join(EXAMPLES, "tsplib", "burma14.tsp"), os.path.join(mine, "b14.tsp"))
    shutil.copy(os.path.join(EXAMPLES, "tsplib", "ulysses16.tsp"), os.path.join(mine, "u16.tsp"))
    for ext in (".dis", ".xy"):
        shutil.copy(os.path.join(EXAMPLES, "gr17" + ext), os.path.join(mine, "g17" + ext))
    out = os.path.join(workdir, "out")
    own = [os.path.join(mine, f) for f in ("b14.tsp", "u16.tsp", "g17.dis")]
    p = experiment([*own, "burma14", "ulysses16", "gr17"], out, cwd=workdir)
    stdout, stderr = p.communicate(timeout=300)
    assert p.returncode == 0, stderr
    rows = experiment_rows(stdout)
    assert list(rows) == ["b14", "u16", "g17", "burma14", "ulysses16", "gr17"]
    for own_name, bundled in (("b14", "burma14"), ("u16", "ulysses16"), ("g17", "gr17")):
        assert rows[own_name][1] == "-" and rows[bundled][1] != "-"
        assert [rows[own_name][i] for i in SHARED] == [rows[bundled][i] for i in SHARED]
        for program in ("opt3", "opt2"):
            with open(os.path.join(out, f"{own_name}-{program}", f"{own_name}.sol"), "rb") as f:
                own_sol = f.read()
            with open(os.path.join(out, f"{bundled}-{program}", f"{bundled}.sol"), "rb") as f:
                assert own_sol == f.read()
            assert os.path.getsize(os.path.join(out, f"{own_name}-{program}.png")) > 0
    assert sorted(os.listdir(mine)) == ["b14.tsp", "g17.dis", "g17.xy", "u16.tsp"]


def test_what_it_cannot_take_is_one_line_and_exit_code_2_before_any_job(workdir):
    open(os.path.join(workdir, "notes.txt"), "w").write("shopping list\n")
    open(os.path.join(workdir, "lone.dis"), "w").write("lone\r\n3\r\n0 1 1\r\n1 0 1\r\n1 1 0\r\n")
    os.mkdir(os.path.join(workdir, "a"))
    shutil.copy(os.path.join(EXAMPLES, "tsplib", "burma14.tsp"), os.path.join(workdir, "a", "burma14.tsp"))
    cases = [
        (["nosuch"], "experiment.sh: nosuch: neither a bundled example nor a file"),
        (["burma14", "missing/x.tsp"], "experiment.sh: missing/x.tsp: neither a bundled example nor a file"),
        (["lone.dis"], "experiment.sh: lone.dis: no lone.xy beside it"),
        (["notes.txt"], "experiment.sh: notes.txt: not imported: tspconv: notes.txt, line 1:"),
        (["a/burma14.tsp", "burma14"], "experiment.sh: burma14: a second instance named burma14 (the first is a/burma14.tsp)"),
        ([os.path.join(EXAMPLES, "tsplib", "eil51.opt.tour")], "is a tour"),
    ]
    for args, said in cases:
        out = os.path.join(workdir, "out")
        p = experiment(args, out, cwd=workdir)
        stdout, stderr = p.communicate(timeout=60)
        assert p.returncode == 2, (args, stderr)
        assert stdout == "" and len(stderr.splitlines()) == 1 and said in stderr, (args, stderr)
        assert not os.path.exists(out), args


def test_a_refused_batch_keeps_its_row_marked_and_its_message_on_stderr(workdir):
    assert run_pipes("scatter", ["big", "101", "1000"], cwd=workdir).returncode == 0
    assert run_pipes("tspconv", ["xy", "big"], cwd=workdir).returncode == 0
    p = experiment(["burma14", os.path.join(workdir, "big.dis")], os.path.join(workdir, "out"))
    stdout, stderr = p.communicate(timeout=120)
    assert p.returncode == 1, stderr
    rows = experiment_rows(stdout)
    assert rows["burma14"][2] == "3323"
    assert rows["big"][2] == rows["big"][6] == "failed on local (exit code 1)"
    for program in ("opt3", "opt2"):
        assert f"{program} big: Too many nodes; nmax = 100" in stderr.splitlines()
        assert f"experiment.sh: {program} big failed on local (exit code 1)" in stderr.splitlines()
    assert stderr.splitlines()[-1].startswith("experiment.sh: 2 of 4 jobs failed, on local;")
