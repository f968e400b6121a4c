"""display's pictures in the page: the canvas shows the tour on the same
pixels as the native program's picture, and --png writes that picture."""
import native
from pixels import lit_pixels, png_pixels
from site_pages import (canvas_shown, folder_files, open_program, put_file, start, wait_for_exit,
                        wait_for_key_wait)

TOUR = b"  1  2 14  3  4  5  6 12  7 13  8 11  9 10\r\n"


def native_picture():
    code, _, files = native.run("display", ["--png", "burma14"],
                                {"burma14.xy": native.example("burma14.xy"), "burma14.sol": TOUR})
    assert code == 0
    return png_pixels(files["burma14.1.png"])


def test_the_canvas_shows_the_native_picture(page):
    open_program(page, "display")
    put_file(page, "burma14.sol", TOUR)
    start(page, "burma14")
    wait_for_key_wait(page)
    assert canvas_shown(page)
    shown = png_pixels(page.screenshot("#canvas"))
    expected = native_picture()
    assert shown[:2] == expected[:2] == (640, 480)
    assert lit_pixels(shown) == lit_pixels(expected)
    # q, typed into the letter field for touch screens, ends display.
    page.evaluate("document.getElementById('letter').focus()")
    page.type("q")
    page.click("#send-letter")
    assert wait_for_exit(page) == 0


def test_png_writes_the_native_picture(page):
    open_program(page, "display")
    put_file(page, "burma14.sol", TOUR)
    start(page, "--png burma14")
    assert wait_for_exit(page) == 0
    written = png_pixels(folder_files(page)["burma14.1.png"])
    expected = native_picture()
    assert written == expected
