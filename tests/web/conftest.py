"""Fixtures of the page tests: the built site served on 127.0.0.1, one
headless chromium for the session, and for each test a tab with storage
of its own (a new browser context: an empty shared folder)."""
import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import devtools  # noqa: E402
import web_serve  # noqa: E402  (what bash scripts/web.sh serve runs)
WEB_DIR = os.environ.get("TSP_WEB_DIR", os.path.join(HERE, "..", "..", "build", "web"))
BIN_DIR = os.environ.get("TSP_BIN_DIR", os.path.join(HERE, "..", "..", "build", "test", "bin"))
EXAMPLES = os.environ.get("TSP_EXAMPLES", os.path.join(HERE, "..", "..", "examples"))


@pytest.fixture(scope="session")
def site():
    if not os.path.exists(os.path.join(WEB_DIR, "index.html")):
        pytest.fail(f"no site in {WEB_DIR}: build it with bash scripts/web.sh")
    s = web_serve.start(WEB_DIR)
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
