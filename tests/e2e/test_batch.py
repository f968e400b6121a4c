"""opt3 and opt2 --runs end to end: the files of the interactive program
scripted through a pipe, the plot as a PNG, the summary, Ctrl-C in a
pseudo-terminal leaving complete files."""
import os
import re
import signal
import struct
import subprocess

import pytest

from conftest import base_env, copy_example, program, run_pipes, run_pty, wait_until
from files import read

NAMES = ["b.lst", "b.sol", "burma14.dis", "burma14.xy"]


def copy_problem(workdir, example="burma14"):
    copy_example(f"{example}.dis", workdir)
    copy_example(f"{example}.xy", workdir)


def run_batch(name, args, **kw):
    """A batch through pipes: standard error is no terminal, so it stays
    empty (no progress bar)."""
    r = run_pipes(name, args, **kw)
    assert r.stderr == b"", r.stderr
    return r


def tour_lines(data):
    return [line for line in data.decode("cp437").split("\r\n") if re.fullmatch(r" {4,7}\d+ +\d+ > .*", line)]


def test_batch_writes_what_the_interactive_program_writes_through_a_pipe(workdir):
    copy_problem(workdir)
    # Local optima from a first batch, best first so that the board never
    # climbs (each climb is a real 500 ms wait); then both programs start
    # from them.
    assert run_batch("opt2", ["--runs", "40", "--seed", "3", *NAMES], cwd=workdir).returncode == 0
    found = {}
    for line in tour_lines(read(workdir, "b.lst")):
        cost, tour = line.split(" > ")
        found[tour] = int(cost.split()[1])
    starts = sorted(found, key=lambda t: found[t])[:6]
    assert len(starts) >= 3
    start_file = "".join(" " + " ".join(f"{int(v):2d}" for v in t.split()) + "\r\n" for t in starts)
    runs = len(starts)
    outputs = []
    for command in (["opt2", NAMES], ["opt2", ["--runs", str(runs), *NAMES]]):
        for name in ("b.lst", "b.sol"):
            if os.path.exists(os.path.join(workdir, name)):
                os.remove(os.path.join(workdir, name))
        with open(os.path.join(workdir, "b.sol"), "wb") as f:
            f.write(start_file.encode())
        keys = b"x" * (runs - 1)  # one key per pass, then the end of input reads ESC
        r = run_batch(command[0], command[1], input_bytes=keys, cwd=workdir)
        assert r.returncode == 0, r.stdout
        outputs.append((read(workdir, "b.lst"), read(workdir, "b.sol"), r.stdout))
    (list_i, sol_i, out_i), (list_b, sol_b, out_b) = outputs
    assert list_b == list_i
    assert sol_b == sol_i == start_file.encode()
    assert b"B Y E" in out_i and b"B Y E" not in out_b
    assert out_b.startswith(f"opt2: {runs} runs in ".encode()), out_b
    assert f"best cost {min(found[t] for t in starts)}, reached by ".encode() in out_b


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", head
    return struct.unpack(">II", head[16:24])


def test_plot_is_a_png_of_its_size_and_names_are_not_interpreted(workdir):
    copy_problem(workdir)
    odd = "it's $(touch pwned) `x` \"y\".png"
    r = run_batch("opt3", ["--runs", "60", "--seed", "9", "--csv", "b.csv", "--plot", odd, *NAMES], cwd=workdir)
    assert r.returncode == 0, r.stdout
    assert png_size(os.path.join(workdir, odd)) == (1000, 750)
    assert not os.path.exists(os.path.join(workdir, "pwned"))
    assert r.stdout.count(b"\n") == 4 and b"seed 9\n" in r.stdout, r.stdout
    # One run, one cost: ranges of a single value, drawn without a word on
    # standard error.
    assert run_batch("opt3", ["--runs", "1", "--plot", "one.png", *NAMES], cwd=workdir).returncode == 0
    assert png_size(os.path.join(workdir, "one.png")) == (1000, 750)


def test_the_plot_shows_each_runs_final_cost_and_the_best_so_far(workdir):
    """gnuplot replaced by a stand-in that keeps the data it was given."""
    copy_problem(workdir)
    bin_dir = os.path.join(workdir, "bin")
    os.makedirs(bin_dir)
    with open(os.path.join(bin_dir, "gnuplot"), "w") as f:
        f.write("#!/bin/sh\ncat > script.gp\n"
                "cp \"$(sed -n \"s/^plot '\\(.*\\)' using 1:2 .*/\\1/p\" script.gp)\" data.txt\n")
    os.chmod(os.path.join(bin_dir, "gnuplot"), 0o755)
    env = dict(base_env(), PATH=bin_dir + os.pathsep + os.environ["PATH"])
    r = subprocess.run([program("opt2"), "--runs", "30", "--seed", "2", "--csv", "b.csv", "--plot", "b.png", *NAMES],
                       cwd=workdir, capture_output=True, timeout=60, env=env)
    assert r.returncode == 0 and r.stderr == b"", r
    finals = [int(row.split(",")[3]) for row in read(workdir, "b.csv").decode().split("\r\n")[1:-1]]
    rows = [list(map(int, line.split())) for line in read(workdir, "data.txt").decode().splitlines()]
    # Up to 4000 runs each group of the plot is one run, counted once.
    assert rows == [[run, cost, min(finals[:run]), 1] for run, cost in enumerate(finals, 1)]
    assert len(set(finals)) > 1


# One thread works on the calling thread itself, looking in between runs.
@pytest.mark.parametrize("threads", ["4", "1"])
def test_ctrl_c_in_a_terminal_stops_after_the_runs_in_progress_with_complete_files(workdir, threads):
    copy_problem(workdir, "kroA100")
    names = ["k.lst", "k.sol", "kroA100.dis", "kroA100.xy"]
    s = run_pty("opt3", ["--runs", "1000000", "--threads", threads, "--csv", "k.csv", *names], cwd=workdir)
    # The progress bar (standard error is the terminal) counts finished runs.
    wait_until(s, lambda: re.search(r" [1-9]\d*/1000000 ", s.text()), timeout=30, what="a finished run")
    s.child.kill(signal.SIGINT)
    assert s.finish(timeout=60) == 0
    m = re.search(r"opt3: (\d+) runs of 1000000 \(stopped\)", s.text())
    assert m, s.text()
    made = int(m.group(1))
    lines = read(workdir, "k.lst").decode("cp437").split("\r\n")
    assert lines[-1] == "" and lines[-3] == "" and lines[-4] == "Shortest cycle: "
    assert re.search(rf"║ +{made}  │", "\n".join(lines))  # the last-run line of the box
    csv = read(workdir, "k.csv").decode().split("\r\n")
    assert csv[-1] == "" and len(csv) == made + 2
    assert min(int(row.split(",")[3]) for row in csv[1:-1]) == int(lines[-2].split()[0])
    sol = read(workdir, "k.sol").split(b"\r\n")
    assert len(sol) - 1 == len(tour_lines(read(workdir, "k.lst")))
