"""The index page: the seven programs, each linked to its page, and the
file panel over the shared folder: the examples at the first visit, upload
(file input, drag and drop), download, delete, files shown as text, and
the folder kept across a reload."""
import glob
import os

import devtools
from conftest import EXAMPLES
from site_pages import folder_files, listed_names, open_index, put_file

EVERY_BYTE = bytes(range(256)) * 3


def bundled_examples():
    paths = glob.glob(os.path.join(EXAMPLES, "*.dis")) + glob.glob(os.path.join(EXAMPLES, "*.xy"))
    return {os.path.basename(p): open(p, "rb").read() for p in paths}


PROGRAMS = ["opt3", "opt2", "bbtsp", "enumerat", "display", "scatter", "tspconv"]


def test_each_program_is_linked_to_its_page(page):
    open_index(page)
    assert page.evaluate("[...document.querySelectorAll('#program-list tr')].map(r => r.dataset.program)") == PROGRAMS
    page.click("#program-list tr[data-program='enumerat'] a")
    page.wait_for("window.tspPage && tspPage.files")
    assert page.evaluate("[document.getElementById('program-name').textContent, "
                         "document.getElementById('args').value]") == ["enumerat", "check burma14 check"]


def test_examples_copied_once_at_the_first_visit(page):
    open_index(page)
    examples = bundled_examples()
    assert folder_files(page) == examples
    assert listed_names(page) == sorted(examples)
    # A deleted example does not come back at the next visit.
    page.click("#file-list tr[data-name='eil51.dis'] button.delete")
    page.wait_for("!document.querySelector(\"#file-list tr[data-name='eil51.dis']\")")
    page.reload()
    page.wait_for("window.tspFiles && document.querySelectorAll('#file-list tr').length > 0")
    assert "eil51.dis" not in folder_files(page)
    assert "eil51.dis" not in listed_names(page)
    assert "eil51.xy" in listed_names(page)


def test_upload_keeps_every_byte_and_never_replaces_a_file(page, tmp_path):
    open_index(page)
    (tmp_path / "bytes.bin").write_bytes(EVERY_BYTE)
    (tmp_path / "eil51.dis").write_bytes(b"not the matrix\r\n")
    page.set_files("#upload", [tmp_path / "bytes.bin", tmp_path / "eil51.dis"])
    page.wait_for("document.querySelector(\"#file-list tr[data-name='bytes.bin']\")")
    files = folder_files(page)
    assert files["bytes.bin"] == EVERY_BYTE
    assert files["eil51.dis"] == bundled_examples()["eil51.dis"]
    message = page.evaluate("document.getElementById('file-message').textContent")
    assert "Added bytes.bin." in message
    assert "eil51.dis" in message.split("Not added")[1]


def test_files_dropped_on_the_panel_are_added(page, tmp_path):
    open_index(page)
    (tmp_path / "dropped.tsp").write_bytes(b"NAME: dropped\nEOF\n")
    box = page.evaluate("(() => { const r = document.getElementById('files').getBoundingClientRect();"
                        " return [r.x + r.width / 2, r.y + 40]; })()")
    data = {"items": [], "files": [str(tmp_path / "dropped.tsp")], "dragOperationsMask": 1}
    for kind in ("dragEnter", "dragOver", "drop"):
        page.call("Input.dispatchDragEvent", type=kind, x=box[0], y=box[1], data=data)
    page.wait_for("document.querySelector(\"#file-list tr[data-name='dropped.tsp']\")")
    assert folder_files(page)["dropped.tsp"] == b"NAME: dropped\nEOF\n"


def test_download_gives_the_bytes_of_the_file(page, tmp_path):
    open_index(page)
    put_file(page, "bytes.bin", EVERY_BYTE)
    page.browser.connection.call("Browser.setDownloadBehavior", behavior="allow",
                                 downloadPath=str(tmp_path), browserContextId=page.context)
    page.evaluate("tspFiles.refresh()", await_promise=True)
    page.click("#file-list tr[data-name='bytes.bin'] button.download")
    target = tmp_path / "bytes.bin"
    devtools.wait_until(lambda: target.exists() and target.read_bytes() == EVERY_BYTE, 30,
                        "the downloaded file")


def test_a_list_file_is_shown_as_unicode_text(page):
    open_index(page)
    # Code page 437's box corners and lines, as the TOP TEN board writes them.
    put_file(page, "test.lst", b"\xc9\xcd\xcd\xbb\r\n\xba 1 \xba  tour 426\r\n\xc8\xcd\xcd\xbc\r\n")
    page.evaluate("tspFiles.refresh()", await_promise=True)
    page.click("#file-list tr[data-name='test.lst'] button.show")
    page.wait_for("document.getElementById('view-name').textContent === 'test.lst'")
    assert page.evaluate("document.getElementById('view-text').textContent") == \
        "╔══╗\r\n║ 1 ║  tour 426\r\n╚══╝\r\n"


def test_the_folder_survives_a_reload(page):
    open_index(page)
    put_file(page, "mine.xy", b"    3    10\r\n     1      2\r\n")
    page.reload()
    page.wait_for("document.querySelector(\"#file-list tr[data-name='mine.xy']\")")
    assert folder_files(page)["mine.xy"] == b"    3    10\r\n     1      2\r\n"
