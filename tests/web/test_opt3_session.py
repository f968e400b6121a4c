"""opt3 in its page, typed key by key as at a terminal: the same session
natively in a pseudo-terminal writes the same files byte for byte and shows
the same TOP TEN board, and the page draws run 1 in its canvas."""
import native
from pixels import lit_pixels, png_pixels
from site_pages import (canvas_shown, folder_files, open_program, screen_cells, screen_geometry, screen_lines,
                        start, wait_for_exit, wait_for_key_wait, wait_for_text)

NAMES = ["s.lst", "s.sol", "burma14.dis", "burma14.xy"]
# At each wait after run 1: run 2, the board (run 3 follows), run 4, stop.
KEYS = [" ", "g", " ", "Escape"]
PTY_KEYS = {"Escape": "\x1b"}
BOARD_TOP = "╔═════════════════════════════════════╗"


def native_session():
    """The files and, at each wait before a key, the screen's rows."""
    e2e = native.e2e_helpers()
    path = native.folder({n: native.example(n) for n in ("burma14.dis", "burma14.xy")})
    s = e2e.run_pty("opt3", ["--seed", "7"], cwd=path)
    for name in NAMES:
        s.wait_for_input(timeout=60)
        s.send(name + "\r")
    screens = []
    for key in KEYS:
        s.wait_for_input(timeout=60)
        screens.append(list(s.screen.display))
        s.send(PTY_KEYS.get(key, key))
    s.wait_for("B Y E")
    s.wait_for_input()
    s.send("x")
    assert s.finish() == 0
    return native.read_folder(path), screens


def board_drawn_in_its_columns(page):
    """A screenshot of the text screen: in rows 1 to 18 only the board's
    columns, 30 to 68, are lit (its boxes fill their cells)."""
    cell = screen_geometry(page)
    shot = png_pixels(page.screenshot("#screen"))
    lit = [x for x, y in lit_pixels(shot) if y < cell["top"] + 18 * cell["height"]]
    assert lit, "the board is not drawn"
    assert abs(min(lit) - (cell["left"] + 29 * cell["width"])) <= cell["width"] / 2
    assert abs(max(lit) + 1 - (cell["left"] + 68 * cell["width"])) <= cell["width"] / 2


def test_a_typed_session_writes_the_native_files(page):
    open_program(page, "opt3")
    start(page, "--seed 7")
    for name in NAMES:
        wait_for_key_wait(page)
        page.type(name + "\n")
    screens = []
    for key in KEYS:
        wait_for_key_wait(page)
        screens.append(screen_lines(page)[:25])
        if not canvas_shown(page):
            assert screens[-1] == screen_cells(page)  # the page shows the cells as they are
            board_drawn_in_its_columns(page)
        if key == " " and not screens[:-1]:
            # Run 1 is drawn in the canvas, in place of the text screen.
            assert canvas_shown(page)
            shot = png_pixels(page.screenshot("#canvas"))
            assert shot[:2] == (640, 480)
            assert len(lit_pixels(shot)) > 1500  # the frame and the tour's 14 lines
            # The program holds the folder: the panel can neither add nor delete.
            assert page.evaluate("document.getElementById('upload').disabled")
            assert page.evaluate("[...document.querySelectorAll('#file-list button.delete')]"
                                 ".every(b => b.disabled)")
        page.press(key)
    wait_for_text(page, "B Y E")
    wait_for_key_wait(page)
    page.press("x")
    assert wait_for_exit(page) == 0
    assert not page.evaluate("document.getElementById('upload').disabled")

    files = folder_files(page)
    expected, native_screens = native_session()
    for name in ("s.lst", "s.sol"):
        assert files[name] == expected[name], name
    # After G the board is on the text screen, cell for cell the native one.
    for shown, native_shown in zip(screens[2:], native_screens[2:]):
        assert shown[0][29:68] == BOARD_TOP
        assert shown == native_shown
