"""Writes docs/web-page.png, the README's picture of the page: opt3 on the
bundled eil51 after its first run, in headless chromium.

    /usr/bin/python3 tests/web/page_screenshot.py   (after bash scripts/web.sh)
"""
import os

import sys

import devtools
import site_pages

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import web_serve  # noqa: E402


def main():
    site = web_serve.start(os.path.join(ROOT, "build", "web"))
    browser = devtools.Browser()
    page = browser.new_page()
    page.site = site.url
    try:
        page.call("Emulation.setDeviceMetricsOverride", width=1280, height=840, deviceScaleFactor=1, mobile=False)
        site_pages.open_program(page, "opt3")
        site_pages.start(page, "--seed 7 eil51.lst eil51.sol eil51.dis eil51.xy")
        site_pages.wait_for_key_wait(page)
        page.evaluate("document.activeElement.blur()")
        with open(os.path.join(ROOT, "docs", "web-page.png"), "wb") as f:
            f.write(page.screenshot())
    finally:
        page.close()
        browser.close()
        site.close()


if __name__ == "__main__":
    main()
