#!/usr/bin/python3
"""bbtsp beside the GLPK subtour loop, whole programs timed by hyperfine
in one run: the 1-tree bound, the default bound (up to DEFAULT_MAX nodes)
and subtour_loop.py on the bundled symmetric examples and on random
Euclidean problems made by scatter and tspconv at fixed seeds. Every cost
is checked (the published optimum, or the solvers' agreement on the
random ones). The Markdown table goes to standard output, hyperfine's
progress to standard error, and so does a wrong cost, which ends the run
with exit code 1.
scripts/bench-exact.sh builds the programs and runs this."""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

from subtour_loop import read_matrix, tour_cost

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LOOP = os.path.join(HERE, "subtour_loop.py")
DEFAULT_MAX = 30
# Random Euclidean problems: name, nodes, scatter's seed, in 0..1000.
RANDOM = [("rand50", 50, 50), ("rand75", 75, 75), ("rand100", 100, 100)]


def bundled():
    """(name, nodes, optimum) of every symmetric example, from the table of
    examples/tsplib/README.md."""
    with open(os.path.join(ROOT, "examples", "tsplib", "README.md")) as f:
        rows = re.findall(r"^\| ([A-Za-z0-9]+) \| ([0-9]+) \| .* \| ([0-9]+) \|$", f.read(), re.M)
    return [(name, int(n), int(opt)) for name, n, opt in rows]


class Command:
    """One solver on one instance: its argument list, its files in the
    work folder, and what its checked run gave."""

    def __init__(self, label, argv, files):
        self.label, self.argv, self.files = label, argv, files
        self.cost = self.count = self.seconds = None
        self.capped = False

    def clean(self, work):
        for f in self.files:
            path = os.path.join(work, f)
            if os.path.exists(path):
                os.remove(path)


def bbtsp_command(label, bbtsp, bound, name):
    lst, sol = f"{name}.{label}.lst", f"{name}.{label}.sol"
    return Command(label, [bbtsp, *bound, lst, sol, f"{name}.dis"], [lst, sol])


def read_bbtsp(work, command, rows):
    """bbtsp's call count and cost from its list file, its tour from the
    solutions file; None for the cost when the tour is not a tour of that cost."""
    lst, sol = (os.path.join(work, f) for f in command.files)
    with open(lst, "rb") as f:
        text = f.read().decode("cp437")
    calls = re.findall(r"^counter =\s*([0-9]+)", text, re.M)
    cost = re.findall(r"^cost =\s*(-?[0-9]+)", text, re.M)
    with open(sol, "rb") as f:
        lines = [line for line in f.read().decode("ascii").splitlines() if line.strip()]
    tour = [int(v) for v in lines[-1].split()] if lines else []
    ok = cost and tour_cost(rows, tour) == int(cost[-1])
    return (int(cost[-1]) if ok else None), (int(calls[-1]) if calls else None)


def read_loop(stdout, rows):
    """The loop's cost and rounds from its output, the tour checked."""
    said = dict(line.split(" = ", 1) for line in stdout.splitlines() if " = " in line)
    tour = [int(v) for v in said.get("tour", "").split()]
    cost = int(said["cost"]) if "cost" in said else None
    ok = cost is not None and tour_cost(rows, tour) == cost
    return (cost if ok else None), int(said.get("rounds", 0))


def checked_run(work, command, rows, cap):
    """One run under the cap; records the cost and count, or the cap."""
    command.clean(work)
    r = subprocess.run(["timeout", str(cap), *command.argv], cwd=work, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, errors="replace")
    if r.returncode == 124:
        command.capped = True
        return
    if r.returncode != 0:
        sys.exit(f"side_by_side.py: {' '.join(command.argv)} ended with exit code {r.returncode}: "
                 + " / ".join((r.stdout + r.stderr).strip().splitlines()[-3:]))
    if command.label == "glpk":
        command.cost, command.count = read_loop(r.stdout, rows)
    else:
        command.cost, command.count = read_bbtsp(work, command, rows)


def time_commands(work, commands, cap, runs):
    """hyperfine over the commands that finished, side by side: the mean
    of each, or capped when a timed run went past the cap."""
    timed = [c for c in commands if not c.capped]
    if not timed:
        return
    export = os.path.join(work, "hyperfine.json")
    # No shell between hyperfine and the command (its standard input is
    # empty): its start-up is not part of the time, nor subtracted.
    args = ["hyperfine", "--shell=none", "--style", "basic", "--ignore-failure", "--export-json", export,
            "--prepare", "rm -f " + " ".join(shlex.quote(f) for c in timed for f in c.files)]
    args += ["--runs", str(runs)] if runs else ["--min-runs", "3", "--max-runs", "20"]
    for c in timed:
        args += ["--command-name", c.label,
                 " ".join(shlex.quote(a) for a in ["timeout", str(cap), *c.argv])]
    subprocess.run(args, cwd=work, check=True, stdout=sys.stderr)
    with open(export) as f:
        results = json.load(f)["results"]
    for c, result in zip(timed, results):
        if any(code != 0 for code in result.get("exit_codes", [])):
            c.capped = True
        else:
            c.seconds = result["mean"]


def calls_text(calls):
    if calls is None:
        return "-"
    if calls < 100_000:
        return f"{calls:,}"
    if calls < 1_000_000:
        return f"{calls / 1000:.0f} k"
    return f"{calls / 1e6:.{1 if calls < 1e7 else 0}f} M"


def time_text(c, cap):
    if c is None:
        return "-"
    if c.capped:
        return f"> {cap} s"
    s = c.seconds
    return f"{s * 1000:.1f} ms" if s < 0.1 else f"{s:.2f} s" if s < 10 else f"{s:.1f} s"


def ratio_text(glpk, tree, cap):
    """GLPK's time over the 1-tree search's: above 1, bbtsp is faster."""
    if glpk.capped and tree.capped:
        return "-"
    if tree.capped:
        return f"< {times(glpk.seconds / cap)}"
    if glpk.capped:
        return f"> {times(cap / tree.seconds)}"
    return times(glpk.seconds / tree.seconds)


def times(r):
    return f"{r:.0f}x" if r >= 10 else f"{r:.1f}x" if r >= 1 else f"{r:.2f}x"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--bin", required=True, help="folder of the built scatter and tspconv (and bbtsp)")
    p.add_argument("--bbtsp", help="the bbtsp to measure (default: BIN/bbtsp)")
    p.add_argument("--cap", type=int, default=60, help="seconds a command may run (60)")
    p.add_argument("--runs", type=int, help="timed runs per command (default: hyperfine's choice, 3 to 20)")
    p.add_argument("instances", nargs="*", help="names to run (default: all)")
    a = p.parse_args()
    bbtsp = os.path.abspath(a.bbtsp or os.path.join(a.bin, "bbtsp"))
    bin_dir = os.path.abspath(a.bin)
    instances = [(name, n, opt) for name, n, opt in bundled() if n <= 100]
    instances += [(name, n, None) for name, n, _ in RANDOM]
    known = {name for name, _, _ in instances}
    unknown = [name for name in a.instances if name not in known]
    if unknown:
        p.error(f"unknown instance {unknown[0]} (known: {' '.join(sorted(known))})")
    if a.instances:
        instances = [i for i in instances if i[0] in a.instances]

    wrong = []
    print("| instance | nodes | optimum | 1-tree calls | 1-tree time | default calls | default time "
          "| GLPK time | GLPK rounds | GLPK / 1-tree |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory(prefix="bench-exact-") as work:
        for name, n, optimum in instances:
            seed = dict((r[0], r[2]) for r in RANDOM).get(name)
            if seed is None:
                with open(os.path.join(ROOT, "examples", name + ".dis"), "rb") as src, \
                        open(os.path.join(work, name + ".dis"), "wb") as dst:
                    dst.write(src.read())
            else:
                for tool in (["scatter", "--seed", str(seed), name, str(n), "1000"], ["tspconv", "xy", name]):
                    subprocess.run([os.path.join(bin_dir, tool[0]), *tool[1:]], cwd=work, check=True,
                                   stdout=subprocess.DEVNULL)
            _, _, rows = read_matrix(os.path.join(work, name + ".dis"))
            tree = bbtsp_command("1tree", bbtsp, ["--bound", "1tree"], name)
            default = bbtsp_command("default", bbtsp, [], name) if n <= DEFAULT_MAX else None
            glpk = Command("glpk", [sys.executable, LOOP, name + ".dis"], [])
            commands = [c for c in (tree, default, glpk) if c]
            print(f"== {name} ({n} nodes)", file=sys.stderr)
            for c in commands:
                checked_run(work, c, rows, a.cap)
            time_commands(work, commands, a.cap, a.runs)

            # The published optimum, or on a random problem the one that
            # every solver that finished agrees on.
            costs = {c.label: c.cost for c in commands if not c.capped}
            expected = optimum if optimum is not None else next(iter(costs.values()), None)
            for label, cost in costs.items():
                if cost != expected:
                    wrong.append(f"{name}: {label} gave {cost if cost is not None else 'no valid tour'}, "
                                 f"not {expected}")
            shown = lambda c: "-" if c is None or c.capped else calls_text(c.count)
            print(f"| {name} | {n} | {expected if expected is not None else '-'} "
                  f"| {shown(tree)} | {time_text(tree, a.cap)} | {shown(default)} | {time_text(default, a.cap)} "
                  f"| {time_text(glpk, a.cap)} | {glpk.count if not glpk.capped else '-'} "
                  f"| {ratio_text(glpk, tree, a.cap)} |", flush=True)
    for line in wrong:
        print(f"side_by_side.py: wrong cost: {line}", file=sys.stderr)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
