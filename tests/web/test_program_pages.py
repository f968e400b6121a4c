"""The programs in their pages on the shared folder: each run's files,
exit code and words equal the native program's on the same files."""
import os

import native
from conftest import EXAMPLES
from site_pages import (folder_files, open_program, put_file, screen_lines, start, wait_for_exit,
                        wait_for_key_wait, wait_for_text)

TSP = os.path.join(EXAMPLES, "tsplib", "eil51.tsp")


def run_in_page(page, program, command_line):
    """The program run from its page to its end; its exit code."""
    open_program(page, program)
    start(page, command_line)
    return wait_for_exit(page)


def screen_text(page):
    return "\n".join(line.rstrip() for line in screen_lines(page)).strip()


def test_bbtsp_proves_an_example(page):
    open_program(page, "bbtsp")
    start(page, "gr17.lst gr17.sol gr17.dis")
    wait_for_text(page, "Press any key")
    wait_for_key_wait(page)
    page.click("#touch-keys button[data-key='Enter']")  # the on-screen Enter
    assert wait_for_exit(page) == 0
    files = folder_files(page)
    code, _, expected = native.run("bbtsp", ["gr17.lst", "gr17.sol", "gr17.dis"],
                                   {"gr17.dis": native.example("gr17.dis")}, b"x")
    assert code == 0
    assert b"cost = 2085" in expected["gr17.lst"]  # gr17's published optimum
    assert files["gr17.lst"] == expected["gr17.lst"]
    assert files["gr17.sol"] == expected["gr17.sol"]


def test_an_uploaded_tsplib_file_imported_then_a_batch(page):
    open_program(page, "tspconv")
    page.set_files("#upload", [TSP])
    page.wait_for("document.querySelector(\"#file-list tr[data-name='eil51.tsp']\")")
    start(page, "import eil51.tsp up51")
    assert wait_for_exit(page) == 0
    batch = ["--runs", "20", "--seed", "3", "up51.lst", "up51.sol", "up51.dis", "up51.xy"]
    assert run_in_page(page, "opt3", " ".join(batch)) == 0
    files = folder_files(page)

    tsp = open(TSP, "rb").read()
    code, said, imported = native.run("tspconv", ["import", "eil51.tsp", "up51"], {"eil51.tsp": tsp})
    assert code == 0
    code, _, expected = native.run("opt3", batch, imported)
    assert code == 0
    for name in ("up51.dis", "up51.xy", "up51.lst", "up51.sol"):
        assert files[name] == expected[name], name


def test_a_refusal_says_why_and_ends_with_its_code(page):
    # up51.dis is there: tspconv does not replace it without --force.
    open_program(page, "tspconv")
    put_file(page, "up51.dis", b"kept\r\n")
    put_file(page, "eil51.tsp", open(TSP, "rb").read())
    start(page, "import eil51.tsp up51")
    assert wait_for_exit(page) == 1
    code, said, after = native.run("tspconv", ["import", "eil51.tsp", "up51"],
                                   {"eil51.tsp": open(TSP, "rb").read(), "up51.dis": b"kept\r\n"})
    assert code == 1
    assert screen_text(page) == said.decode().replace("\r\n", "\n").strip()
    assert folder_files(page)["up51.dis"] == b"kept\r\n"
    assert "up51.xy" not in folder_files(page) and "up51.xy" not in after


def test_a_written_file_survives_a_reload(page):
    assert run_in_page(page, "scatter", "--seed 5 test 10 1000") == 0
    assert "wrote test.xy: 10 nodes in 0..1000" in screen_text(page)
    page.reload()
    page.wait_for("window.tspPage && tspPage.files")
    assert run_in_page(page, "tspconv", "xy test") == 0
    files = folder_files(page)
    _, _, scattered = native.run("scatter", ["--seed", "5", "test", "10", "1000"], {})
    _, _, converted = native.run("tspconv", ["xy", "test"], scattered)
    assert files["test.xy"] == scattered["test.xy"]
    assert files["test.dis"] == converted["test.dis"]


def test_the_command_line_keeps_a_quoted_name(page):
    assert run_in_page(page, "scatter", '--seed 5 "my test" 4 100') == 0
    _, _, scattered = native.run("scatter", ["--seed", "5", "my test", "4", "100"], {})
    assert folder_files(page)["my test.xy"] == scattered["my test.xy"]
    # A quote left open runs nothing and says so.
    page.evaluate("document.getElementById('args').value = 'x \"y 4 100'")
    page.click("#start")
    page.wait_for("/not closed/.test(tspPage.status())")
    assert not page.evaluate("tspPage.running()")
