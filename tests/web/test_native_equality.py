"""Every case of scripts/web_check.py (each program on the examples, its
refusals and pictures) in the page against the native program: the same
exit code, files and words."""
import pytest

import web_check
from conftest import BIN_DIR


@pytest.mark.parametrize("case", web_check.CASES, ids=lambda c: c.name)
def test_the_page_does_what_the_native_program_does(page, case):
    page.goto(page.site + "runtime/try.html")
    assert web_check.run_case(page, case, BIN_DIR) == []
