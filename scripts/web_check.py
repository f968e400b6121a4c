"""The programs in the page against the native ones: each case runs a
program natively in a scratch folder and in the page (headless chromium,
build/web/ served on 127.0.0.1) on the same files, and compares the exit
codes, every file of the folder byte for byte (PNG pictures by their
pixels: the page's canvas encodes them) and, for the programs that print
lines, standard output and standard error. (gnuplot's pictures, --plot
and --figure, are no case: the page has no gnuplot and says so. Nor is a
session typed key by key: natively its keys must come one at a time at the
program's waits, through a terminal, as the page tests type them.)

    /usr/bin/python3 scripts/web_check.py [--bin DIR] [--web DIR] [CASE ...]

DIR defaults: build/test/bin (the native programs) and build/web (the
page, from bash scripts/web.sh). CASE: names of the cases below (all of
them by default). Exit code 0 when every case agrees; each difference is
printed. The page tests can call run_case() / CASES from their suite.

The DevTools client is the page tests' (tests/web/devtools.py).
"""
import argparse
import base64
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, HERE)

EXAMPLES = os.path.join(ROOT, "examples")


class Case:
    """A program's command line over some example files. `keys`: what is
    typed at each wait for a key (in the page a key, natively a line of a
    pipe); `lines`: what the program shows is compared: native standard
    output against the page's last text screen (as plain output prints it)
    and standard output, for programs that end without a wait."""

    def __init__(self, name, program, args, files=(), keys=(), lines=False, made=None, errors=True, piped=None):
        self.name = name
        self.program = program
        self.args = list(args)
        self.files = list(files)
        self.keys = list(keys)
        self.lines = lines
        self.made = made or {}  # {name: bytes} besides the examples
        self.errors = errors  # standard error compared too (with lines)
        # What the native program reads instead of the keys: a line for each.
        self.piped = piped if piped is not None else b"\n" * len(self.keys)


def first_nodes(name, k):
    """The problem `name`.dis cut to its first k nodes, as a .dis file."""
    with open(os.path.join(EXAMPLES, name + ".dis"), "rb") as f:
        lines = f.read().decode("ascii").split("\r\n")
    numbers = " ".join(lines[1:]).split()
    n = int(numbers[0])
    rows = [numbers[1 + r * n:1 + r * n + k] for r in range(k)]
    text = f"{lines[0]} (first {k})\r\n{k}\r\n" + "".join(" ".join(row) + "\r\n" for row in rows)
    return text.encode()


def tours(n, count):
    """A solutions file of `count` tours of n nodes: 1..n turned round."""
    lines = []
    for k in range(count):
        tour = [1 + (i * (2 * k + 1)) % n for i in range(n)] if n % (2 * k + 1) else list(range(1, n + 1))
        lines.append("".join(f" {v:2d}" for v in tour) + "\r\n")
    return "".join(lines).encode()


CASES = [
    Case("scatter", "scatter", ["--seed", "7", "test", "40", "1000"], lines=True),
    # The page is a terminal: the refusal is on its screen (standard output)
    # alone, where through a pipe it goes to standard error as well.
    Case("scatter-refused", "scatter", ["test", "300", "1000"], lines=True, errors=False),
    Case("tspconv-import", "tspconv", ["import", "eil51.tsp"], ["tsplib/eil51.tsp"], lines=True),
    Case("tspconv-import-geo", "tspconv", ["import", "ulysses22.tsp", "u22"], ["tsplib/ulysses22.tsp"], lines=True),
    Case("tspconv-export", "tspconv", ["export", "eil51"], ["eil51.dis", "eil51.xy"], lines=True),
    Case("tspconv-xy", "tspconv", ["xy", "kroA100"], ["kroA100.xy"], lines=True),
    Case("opt3-batch", "opt3", ["--runs", "8", "--seed", "5", "eil51.lst", "eil51.sol", "eil51.dis", "eil51.xy"],
         ["eil51.dis", "eil51.xy"]),
    Case("opt3-batch-csv", "opt3", ["--runs", "5", "--seed", "11", "--csv", "runs.csv", "kroA100.lst",
                                    "kroA100.sol", "kroA100.dis", "kroA100.xy"], ["kroA100.dis", "kroA100.xy"]),
    Case("opt2-batch", "opt2", ["--runs", "8", "--seed", "5", "eil51.lst", "eil51.sol", "eil51.dis", "eil51.xy"],
         ["eil51.dis", "eil51.xy"]),
    Case("bbtsp", "bbtsp", ["br17.lst", "br17.sol", "br17.dis"], ["br17.dis"], keys=["Enter"]),
    Case("bbtsp-1tree", "bbtsp", ["--bound", "1tree", "gr21.lst", "gr21.sol", "gr21.dis"], ["gr21.dis"],
         keys=["Enter"]),
    Case("bbtsp-1tree-eil51", "bbtsp", ["--bound", "1tree", "e.lst", "e.sol", "eil51.dis"], ["eil51.dis"],
         keys=["Enter"]),
    Case("bbtsp-ftv33", "bbtsp", ["f.lst", "f.sol", "ftv33.dis"], ["ftv33.dis"], keys=["Enter"]),
    Case("bbtsp-missing", "bbtsp", ["x.lst", "x.sol", "nothere.dis"], keys=["Enter"]),
    Case("enumerat", "enumerat", ["b", "b11", "b"], keys=["Enter"], made={"b11.dis": first_nodes("burma14", 11)}),
    Case("enumerat-listed", "enumerat", ["b", "b6", "b"], keys=["Enter"], made={"b6.dis": first_nodes("burma14", 6)}),
    Case("display-png", "display", ["--png", "--all", "eil51"], ["eil51.xy"], lines=True,
         made={"eil51.sol": tours(51, 3)}),
    Case("display", "display", ["eil51"], ["eil51.xy"], keys=["Enter", "Enter"], made={"eil51.sol": tours(51, 2)}),
    Case("usage", "bbtsp", ["--nonsense"], lines=True),
    # Refusals: the message, the exit code and the files as they were.
    Case("bbtsp-bad-tour", "bbtsp", ["b.lst", "b.sol", "br17.dis"], ["br17.dis"], keys=["Enter"],
         made={"b.sol": tours(17, 1) + b" 1  1  2\r\n"}),
    Case("enumerat-too-many", "enumerat", ["e", "kroA100", "e"], ["kroA100.dis"], keys=["Enter"]),
    # (Through a pipe these go to standard error too, as on no terminal.)
    Case("display-exists", "display", ["--png", "eil51"], ["eil51.xy"], lines=True, errors=False,
         made={"eil51.sol": tours(51, 2), "eil51.1.png": b"an earlier picture"}),
    Case("tspconv-missing", "tspconv", ["import", "nothere.tsp"], lines=True, errors=False),
    Case("opt3-arguments", "opt3", ["a.lst", "a.sol"], lines=True),
]


def example_files(case):
    out = {}
    for name in case.files:
        with open(os.path.join(EXAMPLES, name), "rb") as f:
            out[os.path.basename(name)] = f.read()
    out.update(case.made)
    return out


def run_native(case, bin_dir, files):
    """(exit code, stdout, stderr, {name: bytes})."""
    work = tempfile.mkdtemp(prefix="tsp-web-check-")
    try:
        for name, data in files.items():
            with open(os.path.join(work, name), "wb") as f:
                f.write(data)
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", LANG="C.UTF-8")
        env.pop("DISPLAY", None)
        r = subprocess.run([os.path.join(bin_dir, case.program), *case.args], input=case.piped, cwd=work,
                           capture_output=True, timeout=600, env=env)
        after = {}
        for name in sorted(os.listdir(work)):
            with open(os.path.join(work, name), "rb") as f:
                after[name] = f.read()
        return r.returncode, r.stdout.decode("utf-8", "replace"), r.stderr.decode("utf-8", "replace"), after
    finally:
        shutil.rmtree(work, ignore_errors=True)


# Runs one program in the page: an empty folder but for the case's
# files, a key sent at each wait (ESC by the end of input once they are
# used up), then the folder read back.
PAGE_RUN = r"""
(async (job) => {
  const m = await import('/runtime/tsp_runtime.js');
  const bytes = b64 => Uint8Array.from(atob(b64), c => c.charCodeAt(0));
  const text = a => { let s = ''; for (let i = 0; i < a.length; i += 0x8000) s += String.fromCharCode(...a.subarray(i, i + 0x8000)); return btoa(s); };
  let folder = await m.openFolder();
  for (const old of await folder.list()) await folder.remove(old.name);
  for (const [name, b64] of Object.entries(job.files)) await folder.write(name, bytes(b64));
  folder.close();
  const screen = document.createElement('pre');
  const canvas = document.createElement('canvas');
  document.body.append(screen, canvas);
  const run = m.startProgram({ program: job.program, args: job.args, screen, canvas });
  const keys = job.keys.slice();
  let code = null;
  run.exited.then(c => { code = c; }, e => { code = String(e); });
  while (code === null) {
    await new Promise(r => setTimeout(r, 10));
    if (!run.waiting) continue;
    if (keys.length) run.sendKey(keys.shift()); else run.stop();
  }
  folder = await m.openFolder();
  const files = {};
  for (const f of await folder.list()) files[f.name] = text(await folder.read(f.name));
  folder.close();
  // The text screen as plain output prints it: rows without their trailing
  // blanks, up to the last that is not blank.
  let shown = '';
  if (run.hasScreen) {
    const rows = run.screenText().map(r => r.replace(/ +$/, ''));
    while (rows.length && rows[rows.length - 1] === '') rows.pop();
    shown = rows.map(r => `${r}\n`).join('');
  }
  screen.remove();
  canvas.remove();
  return { code, out: shown + run.output, err: run.errors, files };
})
"""


def run_page(page, case, files, timeout=600):
    job = {"program": case.program, "args": case.args, "keys": case.keys,
            "files": {n: base64.b64encode(d).decode() for n, d in files.items()}}
    # Started, then polled: a long run outlasts one DevTools call.
    page.evaluate(f"window.tspCheck = null; {PAGE_RUN}({json.dumps(job)})"
                  ".then(r => { window.tspCheck = r; }, e => { window.tspCheck = {error: String(e)}; }); 0")
    page.wait_for("window.tspCheck", timeout=timeout, what=f"{case.name} in the page")
    r = page.evaluate("window.tspCheck")
    if "error" in r:
        raise RuntimeError(f"{case.name} in the page: {r['error']}")
    return r["code"], r["out"], r["err"], {n: base64.b64decode(d) for n, d in sorted(r["files"].items())}


def png_pixels(data):
    """The pixels of an 8-bit grey, RGB or RGBA PNG as grey levels (the
    first channel), row by row: enough to hold two encoders' pictures of
    a black and white screen against each other."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    depth, colour, interlace = header[8], header[9], header[12]
    channels = {0: 1, 2: 3, 6: 4, 4: 2}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        return None
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(line[0::channels]))
        previous = line
    return (width, height, b"".join(rows))


def same_file(name, a, b):
    if a == b:
        return True
    if name.endswith(".png"):
        pa, pb = png_pixels(a), png_pixels(b)
        return pa is not None and pa == pb
    return False


def first_difference(a, b):
    """The first line that differs, for a text file."""
    if name_is_binary(a) or name_is_binary(b):
        return ""
    lines_a, lines_b = a.split(b"\n"), b.split(b"\n")
    for i, (x, y) in enumerate(zip(lines_a, lines_b)):
        if x != y:
            return f"\n       line {i + 1}: native {x!r}\n       line {i + 1}: page   {y!r}"
    return f"\n       {len(lines_a)} lines native, {len(lines_b)} in the page"


def name_is_binary(data):
    return data.startswith(b"\x89PNG")


def compare(case, native, web):
    """The differences between the two runs, as lines."""
    faults = []
    if native[0] != web[0]:
        faults.append(f"exit code: native {native[0]}, page {web[0]}")
    if case.lines:
        for label, a, b in (("standard output", native[1], web[1]), ("standard error", native[2], web[2])):
            if a != b and (label == "standard output" or case.errors):
                faults.append(f"{label}:\n  native {a!r}\n  page   {b!r}")
    names = sorted(set(native[3]) | set(web[3]))
    for name in names:
        a, b = native[3].get(name), web[3].get(name)
        if a is None or b is None:
            faults.append(f"{name}: only {'in the page' if a is None else 'native'}")
        elif not same_file(name, a, b):
            faults.append(f"{name}: differs ({len(a)} bytes native, {len(b)} in the page){first_difference(a, b)}")
    return faults


def run_case(page, case, bin_dir):
    """The differences of one case, natively and in `page` (a devtools
    Page at the site's root)."""
    files = example_files(case)
    return compare(case, run_native(case, bin_dir, files), run_page(page, case, files))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "test", "bin"))
    parser.add_argument("--web", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("cases", nargs="*")
    options = parser.parse_args()
    chosen = [c for c in CASES if not options.cases or c.name in options.cases]
    if options.cases and len(chosen) != len(options.cases):
        parser.error(f"cases: {', '.join(c.name for c in CASES)}")

    import devtools
    import web_serve
    # A stopped check closes its browser too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    server = web_serve.start(options.web)
    browser = devtools.Browser()
    failed = 0
    try:
        page = browser.new_page()
        page.goto(f"{server.url}runtime/try.html")
        for case in chosen:
            faults = run_case(page, case, options.bin)
            print(f"{'ok  ' if not faults else 'FAIL'} {case.name}", flush=True)
            for fault in faults:
                print(f"     {fault}")
            failed += bool(faults)
        errors = page.console_errors()
        if errors:
            print(f"the page reported errors: {errors}")
            failed += 1
        page.close()
    finally:
        browser.close()
        server.close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
