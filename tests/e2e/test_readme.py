"""The README's walkthroughs, run as written: the shell blocks of its
"Using it" section that start in a new folder, in a scratch folder that
holds the examples and the built programs where a clone has them."""
import os
import re
import subprocess

from conftest import BIN_DIR, EXAMPLES, base_env

README = os.path.join(os.path.dirname(__file__), "..", "..", "README.md")


def walkthroughs():
    text = open(README).read()
    section = text.split("## Using it", 1)[1].split("\n## ", 1)[0]
    blocks = re.findall(r"```sh\n(.*?)```", section, re.S)
    return [b for b in blocks if b.startswith("mkdir ")]


def run_block(block, root):
    # ESC for opt3's first wait; every other program meets the end of its
    # input, which ends their waits too.
    return subprocess.run(["bash", "-e", "-c", block], input=b"\x1b", cwd=root, capture_output=True,
                          timeout=120, env=base_env())


def clone_like(root):
    os.makedirs(os.path.join(root, "build", "release"))
    os.symlink(os.path.abspath(BIN_DIR), os.path.join(root, "build", "release", "bin"))
    os.symlink(os.path.abspath(EXAMPLES), os.path.join(root, "examples"))


def test_the_readme_walkthroughs_work_as_written(workdir):
    blocks = walkthroughs()
    assert len(blocks) == 2
    clone_like(workdir)

    r = run_block(blocks[0], workdir)
    assert r.returncode == 0, r.stdout + r.stderr
    walk = os.path.join(workdir, "walk")
    tours = open(os.path.join(walk, "test.sol"), "rb").read().split(b"\r\n")[:-1]
    assert len(tours) >= 2  # opt3's run and bbtsp's optimum
    listing = open(os.path.join(walk, "test.lst"), "rb").read()
    optimum = int(re.findall(rb"cost = (\d+)", listing)[-1])
    with open(os.path.join(walk, "test.dis"), "rb") as f:
        assert f.read().split(b"\r\n")[1] == b"10"
    assert optimum > 0
    # enumerat's files are its own, and it agrees with bbtsp.
    check = open(os.path.join(walk, "check.lst"), "rb").read()
    assert int(re.findall(rb"cost = (\d+)", check)[-1]) == optimum
    assert len(open(os.path.join(walk, "check.sol"), "rb").read().split(b"\r\n")) == 2
    for k in range(1, len(tours) + 1):
        assert open(os.path.join(walk, f"test.{k}.png"), "rb").read(8) == b"\x89PNG\r\n\x1a\n"
        assert open(os.path.join(walk, f"test.{k}.svg"), "rb").read(5) == b"<?xml"

    r = run_block(blocks[1], workdir)
    assert r.returncode == 0, r.stdout + r.stderr
    out = os.path.join(workdir, "tsplib")
    assert b"       1      426 >" in open(os.path.join(out, "eil51.lst"), "rb").read()
    for name in ("eil51.dis", "eil51.xy", "eil51.tsp", "eil51.1.tour"):
        assert os.path.exists(os.path.join(out, name)), name
    assert not os.path.exists(os.path.join(EXAMPLES, "tsplib", "eil51.dis"))
