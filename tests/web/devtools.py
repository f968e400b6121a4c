"""A small client of chromium's DevTools protocol for the page tests.

Browser: headless chromium in a fresh user data folder, its DevTools port
chosen by chromium (port 0) and read from the DevToolsActivePort file.
Page: one tab, in a browser context of its own (its own IndexedDB), driven
over its websocket: evaluate JS, press keys, take screenshots, and wait for
a condition by polling it, never by sleeping a fixed time.
"""
import base64
import itertools
import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket

FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--no-default-browser-check", "--mute-audio",
    "--window-size=1280,1024",
]


class DevToolsError(Exception):
    pass


def find_chromium():
    path = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not path:
        raise DevToolsError("chromium not found: install it or set CHROMIUM")
    return path


# Between two looks at a condition being waited for; the wait itself lasts
# until the condition holds.
POLL_SECONDS = 0.05


def wait_until(check, timeout, what):
    """Polls check() until it returns something true, which it returns."""
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(POLL_SECONDS)


class Connection:
    """One DevTools websocket: commands answered by id, events kept."""

    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.ids = itertools.count(1)
        self.events = []

    def call(self, method, session=None, **params):
        message = {"id": next(self.ids), "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        while True:
            reply = json.loads(self.ws.recv())
            if reply.get("id") == message["id"]:
                if "error" in reply:
                    raise DevToolsError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            self.events.append(reply)

    def close(self):
        self.ws.close()


class Browser:
    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="tsp-chromium-")
        args = [find_chromium(), *FLAGS, f"--user-data-dir={self.profile}",
                "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # chromium refuses its sandbox to root
        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(args + ["about:blank"], stdout=self.log, stderr=self.log,
                                        stdin=subprocess.DEVNULL)
        active = os.path.join(self.profile, "DevToolsActivePort")

        def port_file():
            if self.process.poll() is not None:
                raise DevToolsError(f"chromium ended with {self.process.returncode}: {self.stderr()}")
            if os.path.exists(active):
                lines = open(active).read().split("\n")
                if len(lines) >= 2 and lines[1]:
                    return lines
            return None

        port, path = wait_until(port_file, 60, "chromium's DevTools port")[:2]
        self.port = int(port)
        self.connection = Connection(f"ws://127.0.0.1:{self.port}{path}")

    def stderr(self):
        self.log.flush()
        with open(os.path.join(self.profile, "chromium.log"), "rb") as f:
            return f.read().decode(errors="replace")[-2000:]

    def new_page(self):
        """A tab in a new browser context: storage of its own."""
        context = self.connection.call("Target.createBrowserContext")["browserContextId"]
        target = self.connection.call("Target.createTarget", url="about:blank",
                                      browserContextId=context)["targetId"]
        return Page(self, context, target)

    def close(self):
        try:
            self.connection.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


# Keys by name: what Input.dispatchKeyEvent needs for each.
NAMED_KEYS = {
    "Escape": {"key": "Escape", "code": "Escape", "windowsVirtualKeyCode": 27},
    "Enter": {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "text": "\r"},
    "Backspace": {"key": "Backspace", "code": "Backspace", "windowsVirtualKeyCode": 8},
    "Tab": {"key": "Tab", "code": "Tab", "windowsVirtualKeyCode": 9},
}


def key_event(key):
    if key in NAMED_KEYS:
        return dict(NAMED_KEYS[key])
    if len(key) != 1:
        raise ValueError(f"unknown key {key!r}")
    event = {"key": key, "text": key, "windowsVirtualKeyCode": ord(key.upper())}
    if key.isalpha():
        event["code"] = "Key" + key.upper()
    elif key.isdigit():
        event["code"] = "Digit" + key
    elif key == " ":
        event["code"] = "Space"
        event["windowsVirtualKeyCode"] = 32
    return event


class Page:
    def __init__(self, browser, context, target):
        self.browser = browser
        self.context = context
        self.target = target
        self.connection = Connection(f"ws://127.0.0.1:{browser.port}/devtools/page/{target}")
        self.call("Page.enable")
        self.call("Runtime.enable")

    def call(self, method, **params):
        return self.connection.call(method, **params)

    def goto(self, url):
        self.load(lambda: self.call("Page.navigate", url=url))

    def reload(self):
        self.load(lambda: self.call("Page.reload", ignoreCache=True))

    def load(self, start):
        """Starts a navigation and waits for its document's load event."""
        mark = len(self.connection.events)
        start()

        def loaded():
            self.evaluate("0")  # reads the events that came meanwhile
            return any(e.get("method") == "Page.loadEventFired" for e in self.connection.events[mark:])

        wait_until(loaded, 30, "the page's load event")

    def evaluate(self, expression, await_promise=False):
        """The value of a JS expression (JSON-serialisable), or its exception."""
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise DevToolsError(f"{expression[:80]}: {text}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60, what=None):
        """Polls a JS expression until it is truthy in JS."""
        wait_until(lambda: self.evaluate(f"!!({expression})"), timeout, what or expression)

    def console_errors(self):
        return [e["params"] for e in self.connection.events
                if e.get("method") == "Runtime.exceptionThrown"
                or (e.get("method") == "Runtime.consoleAPICalled" and e["params"].get("type") == "error")]

    def press(self, key):
        """A key pressed and released where the page's focus is."""
        event = key_event(key)
        self.call("Input.dispatchKeyEvent", type="keyDown", **event)
        up = {k: v for k, v in event.items() if k != "text"}
        self.call("Input.dispatchKeyEvent", type="keyUp", **up)

    def type(self, text):
        for ch in text:
            self.press("Enter" if ch == "\n" else ch)

    def click(self, selector):
        """A real mouse click in the middle of the element."""
        box = self.evaluate(f"""(() => {{
            const e = document.querySelector({json.dumps(selector)});
            if (!e) return null;
            e.scrollIntoView({{block: 'center'}});
            const r = e.getBoundingClientRect();
            return [r.x + r.width / 2, r.y + r.height / 2];
        }})()""")
        if not box:
            raise DevToolsError(f"no element {selector}")
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left", clickCount=1)

    def set_files(self, selector, paths):
        """Files chosen in an <input type=file>, as a user would."""
        document = self.call("DOM.getDocument")["root"]["nodeId"]
        node = self.call("DOM.querySelector", nodeId=document, selector=selector)["nodeId"]
        if not node:
            raise DevToolsError(f"no element {selector}")
        self.call("DOM.setFileInputFiles", nodeId=node, files=[os.path.abspath(p) for p in paths])

    def screenshot(self, selector=None):
        """PNG bytes of the page, or of one element's box."""
        params = {"format": "png"}
        if selector:
            box = self.evaluate(f"""(() => {{
                const r = document.querySelector({json.dumps(selector)}).getBoundingClientRect();
                return {{x: r.x + scrollX, y: r.y + scrollY, width: r.width, height: r.height, scale: 1}};
            }})()""")
            params["clip"] = box
            params["captureBeyondViewport"] = True
        return base64.b64decode(self.call("Page.captureScreenshot", **params)["data"])

    def close(self):
        self.connection.close()
        self.browser.connection.call("Target.closeTarget", targetId=self.target)
        self.browser.connection.call("Target.disposeBrowserContext", browserContextId=self.context)
