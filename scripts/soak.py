"""Soak runs of the built programs: memory over a long run, and the files
they leave. Called by scripts/soak.sh; prints one line per program and
exits 1 when a check fails.

- opt3 and opt2: RUNS batch runs each (one thread) on the bundled 100-node
  example; bbtsp: runs on a 48-node example, one after another, for
  SECONDS.
- Memory: the resident size is sampled while the program runs; past the
  start-up (up to the first plateau), the peak of the last quarter of the
  samples must lie within 10 % of the first quarter's.
- Files: every line ends in CR LF; every logged tour is a permutation whose
  logged cost is its real cost.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
BIN = os.path.join(ROOT, "build", "release", "bin")
EXAMPLES = os.path.join(ROOT, "examples")
TOUR_LINE = re.compile(rb"^ +\d+ +(-?\d+) > ((?: +\d+)+)$")


def read_matrix(path):
    words = open(path, "rb").read().split(b"\n", 1)[1].split()
    n = int(words[0])
    cells = [int(w) for w in words[1:1 + n * n]]
    return [cells[i * n:(i + 1) * n] for i in range(n)]


def cost(m, tour):
    return sum(m[tour[i] - 1][tour[(i + 1) % len(tour)] - 1] for i in range(len(tour)))


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def sample(proc, until=None):
    """Resident sizes every 10 ms until the program ends (or `until`)."""
    sizes = []
    while proc.poll() is None:
        kb = resident_kb(proc.pid)
        if kb:
            sizes.append(kb)
        if until is not None and time.time() >= until:
            proc.terminate()
            proc.wait()
            break
        time.sleep(0.01)
    return sizes


PLATEAU = 5  # samples, 50 ms


def flat(sizes):
    """The start-up (the files read, the first block of batch runs filling
    its records) ends where the resident size first holds still for
    PLATEAU samples; a size that never does is growing. Past it, the peak
    of the last quarter lies within 10 % of the first quarter's."""
    start = next((i for i in range(len(sizes) - PLATEAU + 1)
                  if len(set(sizes[i:i + PLATEAU])) == 1), None)
    if start is None:
        return (max(sizes), max(sizes), False)
    sizes = sizes[start:]
    quarter = max(1, len(sizes) // 4)
    first, last = max(sizes[:quarter]), max(sizes[-quarter:])
    return first, last, last <= first * 1.10


def check_lines(path, m=None):
    """Every line ends in CR LF; every tour line is a permutation at its
    real cost. Returns the number of tour lines."""
    data = open(path, "rb").read()
    faults = []
    if data and not data.endswith(b"\r\n"):
        faults.append(f"{path}: the last line has no CR LF")
    if b"\n" in data.replace(b"\r\n", b""):
        faults.append(f"{path}: a line ends without CR")
    tours = 0
    for line in data.split(b"\r\n"):
        match = TOUR_LINE.match(line)
        if m is None or not match:
            continue
        tours += 1
        tour = [int(v) for v in match.group(2).split()]
        if sorted(tour) != list(range(1, len(m) + 1)):
            faults.append(f"{path}: not a tour: {line[:60]!r}")
        elif int(match.group(1)) != cost(m, tour):
            faults.append(f"{path}: logged cost {match.group(1).decode()} is not the tour's {cost(m, tour)}")
    return tours, faults


def soak_workbench(program, runs, workdir):
    for ext in ("dis", "xy"):
        os.symlink(os.path.join(EXAMPLES, f"kroA100.{ext}"), os.path.join(workdir, f"k.{ext}"))
    m = read_matrix(os.path.join(EXAMPLES, "kroA100.dis"))
    start = time.time()
    proc = subprocess.Popen([os.path.join(BIN, program), "--runs", str(runs), "--seed", "1", "--threads", "1",
                             "k.lst", "k.sol", "k.dis", "k.xy"], cwd=workdir, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sizes = sample(proc)
    seconds = time.time() - start
    tours, faults = check_lines(os.path.join(workdir, "k.lst"), m)
    sol_faults = check_lines(os.path.join(workdir, "k.sol"))[1]
    if proc.returncode != 0:
        faults.append(f"{program} ended with {proc.returncode}")
    return sizes, seconds, f"{tours} tour lines", faults + sol_faults


def soak_bbtsp(seconds_total, workdir):
    os.symlink(os.path.join(EXAMPLES, "att48.dis"), os.path.join(workdir, "a.dis"))
    end = time.time() + seconds_total
    sizes, faults, solved = [], [], 0
    while time.time() < end:
        for name in ("a.lst", "a.sol"):
            if os.path.exists(os.path.join(workdir, name)):
                os.remove(os.path.join(workdir, name))
        proc = subprocess.Popen([os.path.join(BIN, "bbtsp"), "a.lst", "a.sol", "a.dis"], cwd=workdir,
                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        proc.stdin.write(b"\n")
        proc.stdin.close()
        sizes += sample(proc, until=end)
        listing = open(os.path.join(workdir, "a.lst"), "rb").read()
        faults += check_lines(os.path.join(workdir, "a.lst"))[1]
        if proc.returncode == 0:
            solved += 1
            if b"cost = 10628\r\n" not in listing:
                faults.append("att48 not solved to its optimum 10628")
        elif not listing.startswith(b" Optimization - examples"):
            faults.append("a stopped bbtsp left no list-file head")
    return sizes, seconds_total, f"{solved} solves of att48", faults


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    failed = False
    jobs = [("opt3", lambda d: soak_workbench("opt3", runs, d)), ("opt2", lambda d: soak_workbench("opt2", runs, d)),
            ("bbtsp", lambda d: soak_bbtsp(seconds, d))]
    for name, job in jobs:
        with tempfile.TemporaryDirectory(prefix="tsp-soak-") as workdir:
            sizes, took, what, faults = job(workdir)
        first, last, ok = flat(sizes) if sizes else (0, 0, False)
        print(f"{name}: {what} in {took:.1f} s; peak resident size {first} kB in the first quarter, "
              f"{last} kB in the last ({len(sizes)} samples): {'flat' if ok else 'GROWS'}")
        for fault in faults:
            print(f"  {fault}")
        failed = failed or not ok or bool(faults)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
