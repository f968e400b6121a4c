"""Fixtures of the page tests: the built site served on 127.0.0.1, one
headless chromium for the session, and for each test a tab with storage
of its own (a new browser context: an empty shared folder)."""
import os
import sys

import pytest

sys.path.insert(0, os.path.dirname(__file__))
import devtools  # noqa: E402
import server  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WEB_DIR = os.environ.get("TSP_WEB_DIR", os.path.join(HERE, "..", "..", "build", "web"))
BIN_DIR = os.environ.get("TSP_BIN_DIR", os.path.join(HERE, "..", "..", "build", "test", "bin"))
EXAMPLES = os.environ.get("TSP_EXAMPLES", os.path.join(HERE, "..", "..", "examples"))


@pytest.fixture(scope="session")
def site():
    if not os.path.exists(os.path.join(WEB_DIR, "index.html")):
        pytest.fail(f"no site in {WEB_DIR}: build it with bash scripts/web.sh")
    s = server.SiteServer(WEB_DIR)
    yield s
    s.close()


@pytest.fixture(scope="session")
def browser():
    b = devtools.Browser()
    yield b
    b.close()


@pytest.fixture
def page(browser, site):
    p = browser.new_page()
    p.site = site.url
    yield p
    errors = p.console_errors()
    p.close()
    assert not errors, f"the page reported errors: {errors}"
