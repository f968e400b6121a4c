"""Runs the benchmark page in headless chromium and sets its timings beside
the native ones taken in the same run.

The native program and the page take turns (native, page, native, ... for
a few rounds, native last) and each side's best time counts, so a slow
moment of a shared machine weighs less. The folder is served on 127.0.0.1
(a free port); the page posts its results back to the same server, so no
DevTools client is needed. Prints the table
(native time, page time, ratio, goal, met or missed), how late keys typed
during long work in a real program's page reach the program (bench/keys.html)
beside that work's native time, and each program's wasm + JS size against
the size goal; exits 1 when a checksum differs, a goal is missed or a page
fails, 0 otherwise.
"""
import argparse
import http.server
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

# Page time over native time, by the start of the workload's name.
SPEED_GOALS = {"3-OPT descent": 2.5, "bbtsp search": 4.0}
KEY_GOAL_MS = 100
SIZE_GOAL_KB = 800
PROGRAMS = ["opt3", "opt2", "bbtsp", "enumerat", "display", "scatter", "tspconv"]


def find_chromium():
    path = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not path:
        sys.exit("page_bench: chromium not found (set CHROMIUM or install Debian's chromium)")
    return path


def chromium_command(chromium, profile, url):
    command = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
               f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")  # chromium refuses to run as root with its sandbox
    return command + [url]


class Server(http.server.ThreadingHTTPServer):
    """The folder on 127.0.0.1, and a POST /result that hands the body over."""

    def __init__(self, root):
        self.root = root
        self.result = None
        self.arrived = threading.Event()
        super().__init__(("127.0.0.1", 0), Handler)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=args[2].root, **kwargs)

    def do_POST(self):
        if self.path != "/result":
            self.send_error(404)
            return
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.send_response(204)
        self.end_headers()
        self.server.result = json.loads(body)
        self.server.arrived.set()

    def log_message(self, *args):
        pass


def run_page(root, page, query, timeout):
    server = Server(root)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/{page}?report=/result&{query}"
    with tempfile.TemporaryDirectory() as profile:
        browser = subprocess.Popen(chromium_command(find_chromium(), profile, url), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            arrived = server.arrived.wait(timeout)
        finally:
            os.killpg(browser.pid, signal.SIGTERM)
            browser.wait()
            server.shutdown()
    if not arrived:
        sys.exit(f"page_bench: no result from {page} within {timeout} s")
    return server.result


def parse_timings(lines):
    timings = {}
    for line in lines:
        name, best, median, first, runs, checksum = line.rstrip("\n").split("\t")
        timings[name] = {"best": float(best), "median": float(median), "first": float(first), "runs": int(runs),
                         "checksum": checksum}
    return timings


def run_native(program, min_ms):
    out = subprocess.run([program, "--min-ms", min_ms], check=True, capture_output=True, text=True).stdout
    return parse_timings(out.splitlines())


def keep_best(best, timings, side):
    """Lowers each workload's best time to this round's; the checksum must stay."""
    for name, t in timings.items():
        if name not in best:
            best[name] = t
        elif t["checksum"] != best[name]["checksum"]:
            sys.exit(f"page_bench: the {side} {name} changed its checksum between rounds")
        else:
            best[name]["best"] = min(best[name]["best"], t["best"])
            best[name]["first"] = min(best[name]["first"], t["first"])


def speed_table(native, page):
    """The table's lines and whether every workload did the same work and met its goal."""
    ok = True
    lines = [f"{'workload':32} {'native ms':>10} {'page ms':>10} {'ratio':>7} {'goal':>6}  result   (page's first run)"]
    for name, n in native.items():
        p = page.get(name)
        goal = next((g for prefix, g in SPEED_GOALS.items() if name.startswith(prefix)), None)
        if p is None:
            lines.append(f"{name:32} {n['best']:10.2f} {'-':>10}   missing in the page")
            ok = False
            continue
        ratio = p["best"] / n["best"]
        if p["checksum"] != n["checksum"]:
            verdict, ok = "DIFFERENT WORK (checksum)", False
        elif goal is not None and ratio > goal:
            verdict, ok = "missed", False
        else:
            verdict = "met"
        goal_text = f"{goal:.1f}x" if goal is not None else "-"
        lines.append(f"{name:32} {n['best']:10.2f} {p['best']:10.2f} {ratio:6.2f}x {goal_text:>6}  {verdict:8} "
                     f"({p['first']:.0f} ms)")
    return lines, ok


def native_program_ms(programs, examples, case):
    """The best of three native runs of the page's command, its input closed."""
    best = None
    with tempfile.TemporaryDirectory() as work:
        for _ in range(3):
            for name, example in case["files"].items():
                shutil.copy(os.path.join(examples, example), os.path.join(work, name))
            for name in os.listdir(work):
                if name not in case["files"]:
                    os.remove(os.path.join(work, name))
            start = time.perf_counter()
            subprocess.run([os.path.abspath(os.path.join(programs, case["program"]))] + case["args"], cwd=work, check=True,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            ms = (time.perf_counter() - start) * 1000
            best = ms if best is None else min(best, ms)
    return best


def key_table(result, native_ms):
    """The table's lines and whether every key during the work came in time.
    native_ms: each case's native time by name."""
    ok = True
    lines = [f"{'long work':28} {'native ms':>10} {'page ms':>9} {'keys':>5} {'median':>7} {'worst':>7}"
             f"  goal < {KEY_GOAL_MS} ms"]
    for case in result["cases"]:
        delays = sorted(case["delays"])
        if case["exitCode"] != 0 or not delays:
            lines.append(f"{case['name']:28} exit code {case['exitCode']}, {len(delays)} keys during the work "
                         f"{case['errors'].strip()}")
            ok = False
            continue
        worst = delays[-1]
        verdict = "met" if worst < KEY_GOAL_MS else "missed"
        ok = ok and verdict == "met"
        note = f"   ({case['note']})" if case.get("note") else ""
        lines.append(f"{case['name']:28} {native_ms[case['name']]:10.0f} {case['ms']:9.0f} {len(delays):5} "
                     f"{delays[len(delays) // 2]:6.1f}  {worst:6.1f}   {verdict}{note}")
    lines.append("(page ms: from the start of the page's run to its exit, loading the module included)")
    return lines, ok


def size_table(root):
    ok = True
    lines = [f"{'program':10} {'wasm KB':>9} {'JS KB':>7} {'total KB':>9}  goal < {SIZE_GOAL_KB} KB"]
    for program in PROGRAMS:
        files = [os.path.join(root, program + ext) for ext in (".wasm", ".js")]
        if not all(os.path.isfile(f) for f in files):
            lines.append(f"{program:10} not built")
            ok = False
            continue
        wasm, js = (os.path.getsize(f) / 1024 for f in files)
        verdict = "met" if wasm + js < SIZE_GOAL_KB else "missed"
        ok = ok and verdict == "met"
        lines.append(f"{program:10} {wasm:9.1f} {js:7.1f} {wasm + js:9.1f}  {verdict}")
    return lines, ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the folder served (build/web)")
    parser.add_argument("--native", required=True, help="the native kernel_timings program")
    parser.add_argument("--programs", required=True, help="the folder of the native programs")
    parser.add_argument("--examples", required=True, help="the bundled examples")
    parser.add_argument("--min-ms", default="1000", help="how long the page times each workload")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--timeout", type=float, default=600)
    parser.add_argument("--no-sizes", action="store_true", help="leave out the programs' sizes")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("--rounds takes 1 or more")

    native, page, errors = run_native(args.native, args.min_ms), {}, []
    for _ in range(args.rounds):
        result = run_page(args.root, "bench/index.html", f"min-ms={args.min_ms}", args.timeout)
        errors += result["errors"]
        keep_best(page, parse_timings(result["timings"]), "page")
        keep_best(native, run_native(args.native, args.min_ms), "native")
    for error in errors:
        print("page:", error)
    print("Browser:", result["userAgent"])
    print(f"Best of {args.rounds} rounds, each timing every workload for {args.min_ms} ms or more:")
    lines, ok = speed_table(native, page)
    print("\n".join(lines))
    keys = run_page(args.root, "bench/keys.html", "", args.timeout)
    for error in keys["errors"]:
        print("keys page:", error)
    print()
    native_ms = {case["name"]: native_program_ms(args.programs, args.examples, case) for case in keys["cases"]}
    lines, keys_ok = key_table(keys, native_ms)
    print("\n".join(lines))
    ok = ok and keys_ok and not keys["errors"]
    if not args.no_sizes:
        print()
        lines, sizes_ok = size_table(args.root)
        print("\n".join(lines))
        ok = ok and sizes_ok
    return 0 if ok and not errors else 1


if __name__ == "__main__":
    sys.exit(main())
