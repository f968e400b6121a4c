"""The platform probe as a user meets it: in a terminal read back by pyte,
through pipes byte for byte, and with a window under Xvfb."""
import os
import signal
import subprocess
import time

import pexpect
import pytest

from conftest import base_env, poll_until, program, run_pipes, run_pty, screenshot, send_close_request

# The probe's screen up to its first key read (row 1 is blank).
HEAD = [
    "",
    "    Platform probe",
    "",
    "         ╔══╦══╗ ┌─┬─┐",
    "         ║☺☻║░▒║ │ß│π│",
    "         ╚══╩══╝ └─┴─┘",
    "",
    "    HIGH normal",
    "",
]


def plain(rows):
    return "".join(r + "\n" for r in rows).encode()


# ---------------------------------------------------------------- terminal

def test_terminal_shows_the_screen_model():
    s = run_pty("platform_probe")
    s.wait_for("Key:")
    assert s.at(5, 2, 14) == "Platform probe"
    for row, text in enumerate(HEAD[3:6], start=4):
        assert s.row(row).rstrip() == text
    # High intensity is bold, the rest is not.
    assert [s.screen.buffer[7][c].bold for c in range(4, 12)] == [True] * 4 + [False] * 4
    # Cursor shape (2, 1) hides the cursor.
    assert s.screen.cursor.hidden

    s.send("\x1bOA")  # the up arrow, as a terminal in keypad mode sends it
    s.wait_for("Key: 328")
    s.send("abc")
    s.wait_for("Line: abc")  # echoed as typed
    s.send("defg\x7f\r")  # Backspace edits, Enter ends, 5 characters are kept
    s.wait_for("[abcde]")
    assert "Line: abcdef\n[abcde]" in s.text()
    assert s.finish() == 0
    # Cursor shape (11, 12) shows it again, and after the end the last
    # screen stays in the shell as plain text.
    assert not s.screen.cursor.hidden
    tail = s.raw[s.raw.rindex(b"\x1b[?1049l"):]
    assert plain(HEAD[1:] + ["Key: 328", "Line: abcdef", "[abcde]", "Bye."]).replace(b"\n", b"\r\n") in tail


def test_terminal_keeps_keys_typed_ahead_of_a_line_read():
    s = run_pty("platform_probe")
    s.send("gxyz\rq")  # a key, a line and one more key, all before any read
    s.wait_for("[xyz]")
    assert "Key: 103\nLine: xyz\n[xyz]" in s.text()
    assert s.finish() == 0


def test_terminal_escape_arrives_at_once():
    s = run_pty("platform_probe")
    s.wait_for("Key:")
    start = time.time()
    s.send("\x1b")
    s.wait_for("Key: 27")
    # ncurses' default would hold a lone ESC for a whole second.
    assert time.time() - start < 0.8
    s.send("\r")
    assert s.finish() == 0


def test_small_terminal_shows_what_fits_and_says_so():
    s = run_pty("platform_probe", columns=60, rows=20)
    s.wait_for("Key:")
    assert s.row(1).endswith("[80x25 screen, 60x20 shown]")
    assert s.at(5, 2, 14) == "Platform probe"
    s.send("g\r")
    assert s.finish() == 0


def test_graphics_in_braille_cells_without_a_display():
    s = run_pty("platform_probe", ["graphics", "pause"])
    s.send("gline\r")
    # The line across at y = 100 of 480 lands on cell row 6 of 25.
    s.wait_for("⠉⠉⠉⠉⠉⠉⠉⠉")
    assert "⢸" in s.text()  # the vertical line
    assert "Platform probe" not in s.text()  # the text screen is away
    s.send("q")
    s.wait_for("Pausing")  # and back when graphics is left
    assert s.at(5, 2, 14) == "Platform probe"
    assert s.row(13).rstrip() == "Window key: 113"
    s.child.kill(signal.SIGTERM)


def test_terminal_without_a_utf8_locale_still_draws_the_boxes():
    env = base_env()
    env["LANG"] = "C"
    env.pop("LC_ALL", None)
    env.pop("LC_CTYPE", None)
    s = run_pty("platform_probe", env=env)
    s.wait_for("Key:")
    assert s.row(4).rstrip() == HEAD[3]
    s.send("g\r")
    assert s.finish() == 0


def test_unknown_terminal_falls_back_to_plain_text():
    s = run_pty("platform_probe", env=base_env(term="no-such-terminal"))
    s.wait_for("Key:")
    s.send("g\r")
    assert s.finish() == 0
    assert b"\x1b" not in s.raw
    assert b"Platform probe" in s.raw


@pytest.mark.parametrize("sig", [signal.SIGINT, signal.SIGTERM, signal.SIGQUIT, signal.SIGHUP])
def test_signal_restores_the_terminal(sig):
    s = run_pty("platform_probe", ["pause"])
    s.send("g\r")
    s.wait_for("Pausing")
    s.pump(0.2)
    before = len(s.raw)
    s.child.kill(sig)
    s.child.expect(pexpect.EOF, timeout=10)
    s.raw += s.child.before or b""
    after = s.raw[before:]
    s.child.close()
    assert s.child.signalstatus == sig  # it dies of the signal, as it should
    assert b"\x1b[?1049l" in after and b"\x1b[?25h" in after
    if sig != signal.SIGHUP:
        assert b"Pausing\r\n" in after  # the last screen is left in the shell


def test_signal_restores_the_terminal_modes():
    s = run_pty("platform_probe", ["pause"])
    s.send("g\r")
    s.wait_for("Pausing")
    assert not s.child.getecho()
    os.kill(s.child.pid, signal.SIGTERM)
    deadline = time.time() + 10
    while s.child.isalive() and time.time() < deadline:
        s.pump(0.1)
    assert s.child.getecho()  # echo and line editing are back


def test_runtime_error_report_follows_the_restored_screen():
    s = run_pty("platform_probe", ["ioerror"])
    s.send("g\r")
    assert s.finish() == 2
    tail = s.raw[s.raw.rindex(b"\x1b[?1049l"):]
    assert tail.endswith(b"[]\r\nRuntime error 002 at opening data file test.dis.\r\n")


# ------------------------------------------------------------------- pipes

def test_plain_output_byte_for_byte():
    r = run_pipes("platform_probe", input_bytes=b"ghello world\n")
    assert r.returncode == 0
    # Printed at each wait when changed (the key read, the line read) and
    # once at the end; no control sequences.
    assert r.stdout == (plain(HEAD + ["Key:"]) + plain(HEAD + ["Key: 103", "Line:"]) +
                        plain(HEAD + ["Key: 103", "Line: hello world", "[hello]", "Bye."]))


def test_plain_input_crlf_is_one_enter_and_the_end_of_input_is_escape():
    r = run_pipes("platform_probe", input_bytes=b"g\r\n")
    assert r.returncode == 0
    assert r.stdout.endswith(plain(["Key: 103", "Line:", "[]", "Bye."]))

    # With nothing typed the cursor stays where the line read began.
    r = run_pipes("platform_probe", input_bytes=b"")
    assert r.returncode == 0
    assert r.stdout.endswith(plain(["Key: 27", "Line: []", "Bye."]))


def test_plain_runtime_error_report_and_exit_code():
    r = run_pipes("platform_probe", ["ioerror"], input_bytes=b"g\n")
    assert r.returncode == 2
    assert r.stdout.endswith(plain(["Key: 103", "Line:", "[]"]) + b"Runtime error 002 at opening data file test.dis.\n")


def test_plain_graphics_are_off_screen():
    r = run_pipes("platform_probe", ["graphics"], input_bytes=b"g\n")
    assert r.returncode == 0
    assert r.stdout.endswith(plain(["[]", "Window key: 27", "Bye."]))


def test_plain_output_with_keys_from_a_terminal():
    # Standard output into a pipe, the keyboard still a terminal: single
    # keys count without Enter, and the terminal's modes come back after.
    child = pexpect.spawn("/bin/bash", ["-c", program("platform_probe") + " | cat; sleep 5"], env=base_env(),
                          dimensions=(25, 80))
    try:
        child.expect("Key:", timeout=10)
        assert not child.getecho()
        child.send("g")
        child.expect("Key: 103", timeout=10)
        child.send("abc\r")
        child.expect(r"\[abc\]\r\nBye\.", timeout=10)
        poll_until(child.getecho, timeout=10, what="echo back on")
    finally:
        child.close(force=True)


# ------------------------------------------------------------------ window

def window_pixels(display, window):
    """The window's content as rows of bytes, 3 per pixel."""
    env = dict(os.environ, DISPLAY=display)
    ppm = subprocess.run(["/usr/bin/import", "-window", window, "-depth", "8", "ppm:-"], env=env,
                         capture_output=True, check=True, timeout=30).stdout
    magic, width, height, maxval, data = ppm.split(maxsplit=4)
    assert magic == b"P6" and maxval == b"255"
    width, height = int(width), int(height)
    return width, height, [data[y * width * 3:(y + 1) * width * 3] for y in range(height)]


class WindowProbe:
    """The probe with graphics under Xvfb, past its key and line reads, its
    window found; standard input stays open."""

    def __init__(self, display):
        self.env = base_env(display=display)
        self.proc = subprocess.Popen([program("platform_probe"), "graphics"], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=self.env)
        self.proc.stdin.write(b"gline\n")
        self.proc.stdin.flush()
        self.find_window()

    def find_window(self):
        found = subprocess.run(["xdotool", "search", "--sync", "--class", "platform_probe"], env=self.env,
                               capture_output=True, timeout=30)
        self.window = found.stdout.split()[-1].decode()

    def output(self):
        out, _ = self.proc.communicate(timeout=30)
        return self.proc.returncode, out

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


@pytest.fixture
def window_probe(xvfb):
    probe = WindowProbe(xvfb)
    yield probe
    probe.close()


def test_window_shows_the_lines_and_takes_keys(xvfb, window_probe, workdir):
    def white(x, y):
        return rows[y][x * 3:x * 3 + 3] == b"\xff\xff\xff"

    deadline = time.time() + 10
    while True:
        try:
            width, height, rows = window_pixels(xvfb, window_probe.window)
        except subprocess.CalledProcessError:
            # The window may be replaced while it is mapped: look it up again.
            if time.time() > deadline:
                raise
            window_probe.find_window()
            continue
        scale = width // 640
        if white(320 * scale, 300 * scale) or time.time() > deadline:
            break
        time.sleep(0.1)
    screenshot(xvfb, os.path.join(workdir, "screen.png"))
    # 640 x 480 scaled by a whole factor for the large screen.
    assert (width, height) == (640 * scale, 480 * scale) and scale >= 2
    assert all(white(x * scale, 100 * scale) for x in range(50, 591, 7))   # across at y = 100
    assert all(white(320 * scale, y * scale) for y in range(20, 461, 7))   # down at x = 320
    assert all(white(x * scale, x * scale) for x in range(0, 480, 7))      # the clipped diagonal
    assert not any(white(x * scale, 300 * scale) for x in (10, 100, 319, 321, 500, 639))
    assert not white(600 * scale, 100 * scale) and not white(320 * scale, 470 * scale)

    subprocess.run(["xdotool", "key", "--window", window_probe.window, "g"], env=window_probe.env, check=True,
                   timeout=30)
    code, out = window_probe.output()
    assert code == 0
    assert out.endswith(plain(["[line]", "Window key: 103", "Bye."]))


def test_window_close_button_acts_like_escape(xvfb, window_probe):
    send_close_request(xvfb, window_probe.window)
    code, out = window_probe.output()
    assert code == 0
    assert out.endswith(plain(["[line]", "Window key: 27", "Bye."]))
