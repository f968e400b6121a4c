"""display end to end: the usage text, one picture per Enter with pipes, the
pictures in an Xvfb window read back from screenshots, braille cells in a
pseudo-terminal, and the failure reports."""
import contextlib
import os
import subprocess
import time

import pytest

from conftest import base_env, program, run_pipes, run_pty, screenshot
from files import write

USAGE = b"USE:  display file\n\n  example:  display test\n"

# Four nodes well inside the frame; their pixels are (68, 427), (576, 427),
# (576, 47) and (68, 47).
SQUARE_XY = "    4     100\r\n    10     10\r\n    90     10\r\n    90     90\r\n    10     90\r\n"
PERIMETER = " 1  2  3  4\r\n"
BOW_TIE = " 1  3  2  4\r\n"
# Points on the drawn edges, in framebuffer pixels.
PERIMETER_ONLY = [(322, 427), (322, 47)]
BOTH = [(576, 237), (68, 237)]
BOW_TIE_ONLY = [(322, 237), (195, 332), (449, 332)]


@contextlib.contextmanager
def started(workdir, args, display=None):
    """display with its input a pipe that stays open until written to."""
    proc = subprocess.Popen([program("display"), *args], cwd=workdir, stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=base_env(display))
    try:
        yield proc
    finally:
        proc.kill()
        proc.wait()


def press_enter(proc, times=1):
    proc.stdin.write(b"\n" * times)
    proc.stdin.flush()


def still_running_after(proc, seconds):
    try:
        proc.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        return True
    return False


@pytest.mark.parametrize("args", [[], ["a", "b"], ["a", "b", "c"]])
def test_usage_unless_one_argument(workdir, args):
    r = run_pipes("display", args, cwd=workdir)
    assert r.returncode == 2
    assert r.stdout == USAGE


def test_k_tours_need_exactly_k_lines(workdir):
    write(workdir, "t.xy", SQUARE_XY)
    write(workdir, "t.sol", PERIMETER + BOW_TIE + PERIMETER)
    with started(workdir, ["t"]) as proc:
        press_enter(proc, 2)
        assert still_running_after(proc, 1.5), "ended before the third Enter"
        press_enter(proc)
        assert proc.wait(timeout=20) == 0


@pytest.mark.parametrize("sol", ["", "\r\n\r\n", " \t\r\n\x1a 1 2 3 4\r\n"])
def test_no_tour_ends_at_once(workdir, sol):
    write(workdir, "t.xy", SQUARE_XY)
    write(workdir, "t.sol", sol)
    with started(workdir, ["t"]) as proc:  # nothing may wait on the open pipe
        assert proc.wait(timeout=20) == 0


@pytest.mark.parametrize("xy, sol, out, code", [
    (None, PERIMETER, b"Runtime error 002 at opening xy file t.xy.\nNo such file or directory\n", 2),
    (SQUARE_XY, None, b"Runtime error 002 at opening solutions file t.sol.\nNo such file or directory\n", 2),
    (SQUARE_XY, " 1 2 x 4\r\n", b"Runtime error 106 at reading solutions file t.sol.\n", 106),
    ("    4     100\r\n", PERIMETER, b"1\n", 1),
    ("  201    1000\r\n 1 1\r\n", PERIMETER, b"Too many nodes in t.xy; at most 200\n", 1),
])
def test_failures_and_refusals(workdir, xy, sol, out, code):
    if xy is not None:
        write(workdir, "t.xy", xy)
    if sol is not None:
        write(workdir, "t.sol", sol)
    r = run_pipes("display", ["t"], input_bytes=b"\n", cwd=workdir)
    assert r.returncode == code
    assert r.stdout.endswith(out), r.stdout


def read_ppm(png):
    """The screenshot as (width, height, rgb bytes)."""
    ppm = subprocess.run(["convert", png, "-depth", "8", "ppm:-"], capture_output=True, check=True,
                         timeout=30).stdout
    magic, width, height, maxval, data = ppm.split(maxsplit=4)
    assert magic == b"P6" and maxval == b"255"
    return int(width), int(height), data


class Picture:
    """The framebuffer as a screenshot shows it: found by its frame, the
    bounding box of the lit pixels (columns 5..639, rows 5..474)."""

    def __init__(self, png):
        self.width, self.height, self.data = read_ppm(png)
        xs, ys = [], []
        for y in range(0, self.height, 2):
            row = self.data[y * self.width * 3:(y + 1) * self.width * 3]
            for x in range(0, self.width, 2):
                if row[x * 3] > 128:
                    xs.append(x)
                    ys.append(y)
        self.found = bool(xs)
        if self.found:
            self.scale = max(1, round((max(xs) - min(xs)) / 634))
            self.left = min(xs) - 5 * self.scale
            self.top = min(ys) - 5 * self.scale

    def lit(self, x, y):
        """Whether framebuffer pixel (x, y) or a neighbour shows lit."""
        s = self.scale
        for py in range(self.top + (y - 1) * s, self.top + (y + 2) * s):
            for px in range(self.left + (x - 1) * s, self.left + (x + 2) * s):
                if 0 <= px < self.width and 0 <= py < self.height and self.data[(py * self.width + px) * 3] > 128:
                    return True
        return False


def wait_for_picture(display, shot, lit, dark, timeout=20):
    end = time.time() + timeout
    picture = None
    while time.time() < end:
        screenshot(display, shot)
        picture = Picture(shot)
        if picture.found and all(picture.lit(x, y) for x, y in lit) and not any(picture.lit(x, y) for x, y in dark):
            return picture
        time.sleep(0.3)
    state = "nothing lit" if picture is None or not picture.found else \
        {p: picture.lit(*p) for p in lit + dark}
    pytest.fail(f"the window never showed the expected picture: {state}")


def test_window_shows_each_tour_and_changes_after_enter(workdir, xvfb):
    write(workdir, "t.xy", SQUARE_XY)
    write(workdir, "t.sol", PERIMETER + BOW_TIE)
    shot = os.path.join(workdir, "shot.png")
    with started(workdir, ["t"], display=xvfb) as proc:
        first = wait_for_picture(xvfb, shot, PERIMETER_ONLY + BOTH, BOW_TIE_ONLY)
        assert first.lit(5, 474) and first.lit(639, 5)  # the frame's corners
        press_enter(proc)
        wait_for_picture(xvfb, shot, BOW_TIE_ONLY + BOTH, PERIMETER_ONLY)
        assert still_running_after(proc, 0.5)
        press_enter(proc)
        assert proc.wait(timeout=20) == 0


def test_terminal_shows_the_tour_in_braille(workdir):
    write(workdir, "t.xy", SQUARE_XY)
    write(workdir, "t.sol", BOW_TIE)
    s = run_pty("display", ["t"], cwd=workdir)
    cells = s.wait_for_braille()
    assert cells > 100, "no braille picture; screen:\n" + s.text()
    s.send("\r")
    assert s.finish() == 0


def test_usage_in_a_terminal(workdir):
    s = run_pty("display", [], cwd=workdir)
    assert s.finish() == 2
    assert "USE:  display file\n\n  example:  display test\n" in s.text() + "\n"
