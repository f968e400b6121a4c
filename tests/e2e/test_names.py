"""File names typed at the prompts of a terminal: the file opened is the
file named, byte for byte, and the screen shows the name as well as code
page 437 allows. Letters outside the code page, spaces, quotes, a leading
dash, and a long name, which is taken whole."""
import os

import pytest

from conftest import EXAMPLES, run_pty

NAMES = [
    ("dató.lst", "dató.lst", "dató.lst"),
    ("čšž.lst", "čšž.lst", "???.lst"),
    ("a b 'c\" -d.lst", "a b 'c\" -d.lst", "a b 'c\" -d.lst"),
    ("-list.lst", "-list.lst", "-list.lst"),
    # 128 letters in 255 bytes, the longest name a Linux folder holds: kept
    # whole; the row shows the 41 that fit.
    ("ž" * 127 + "a", "ž" * 127 + "a", "?" * 41),
]


@pytest.mark.parametrize("typed, opened, shown", NAMES, ids=["cp437", "beyond-cp437", "quotes", "dash", "long"])
def test_a_typed_list_file_name_opens_that_file(workdir, typed, opened, shown):
    for name in ("burma14.dis", "burma14.xy"):
        with open(os.path.join(EXAMPLES, name), "rb") as f, open(os.path.join(workdir, name), "wb") as g:
            g.write(f.read())
    s = run_pty("opt3", cwd=workdir)
    s.wait_for("list file        = ")
    s.send(typed + "\r")
    s.wait_for("solutions file   = ")
    assert s.row(12)[19:].rstrip().startswith("list file        = " + shown)
    for name in ("b.sol", "burma14.dis", "burma14.xy"):
        s.send(name + "\r")
    assert s.wait_for_braille(), "the runs never started"
    s.send("\x1b")
    s.wait_for("B Y E")
    s.send("\r")
    assert s.finish() == 0
    assert opened in os.listdir(workdir)
    with open(os.path.join(workdir, opened), "rb") as f:
        assert ("list file        = " + opened).encode() in f.read()
