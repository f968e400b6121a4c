"""What the page tests do on the site's pages: open them, and read or
write the shared folder the way the pages do (through the runtime's openFolder)."""
import base64
import json

FOLDER = "(await import('./runtime/tsp_runtime.js')).openFolder()"


def open_index(page):
    page.goto(page.site + "index.html")
    page.wait_for("window.tspFiles && document.querySelectorAll('#file-list tr').length > 0",
                  what="the file panel with the examples")


def folder_files(page):
    """{name: bytes} of the whole shared folder."""
    files = page.evaluate(f"""(async () => {{
        const folder = await {FOLDER};
        const out = {{}};
        for (const f of await folder.list()) {{
            const bytes = await folder.read(f.name);
            let s = '';
            for (const b of bytes) s += String.fromCharCode(b);
            out[f.name] = btoa(s);
        }}
        folder.close();
        return out;
    }})()""", await_promise=True)
    return {name: base64.b64decode(data) for name, data in files.items()}


def put_file(page, name, data):
    page.evaluate(f"""(async () => {{
        const folder = await {FOLDER};
        const s = atob({json.dumps(base64.b64encode(data).decode())});
        await folder.write({json.dumps(name)}, Uint8Array.from(s, c => c.charCodeAt(0)));
        folder.close();
    }})()""", await_promise=True)


def listed_names(page):
    return page.evaluate("[...document.querySelectorAll('#file-list tr')].map(r => r.dataset.name)")


def open_program(page, name):
    page.goto(f"{page.site}program.html?program={name}")
    page.wait_for("window.tspPage && tspPage.files", what=f"the page of {name}")


def start(page, command_line):
    """The command line typed into its field and Run pressed."""
    page.evaluate(f"document.getElementById('args').value = {json.dumps(command_line)}")
    page.click("#start")
    page.wait_for("tspPage.running()", what="the program to start")


def wait_for_key_wait(page, timeout=120):
    """Until the program waits for a key with none queued: the page's
    counterpart of a native program reading its terminal."""
    page.wait_for("tspPage.running() && tspPage.running().waiting", timeout, "a wait for a key")


def wait_for_exit(page, timeout=300):
    """The program's exit code, once it ended."""
    page.wait_for("!tspPage.running()", timeout, "the program's end")
    status = page.evaluate("tspPage.status()")
    assert "ended with exit code" in status, status
    return int(status.rsplit(" ", 1)[1])


SCREEN_LINES = "document.getElementById('screen').textContent.split('\\n')"


def screen_lines(page):
    """The screen's rows as the page shows them (the 80 x 25 cells, then
    any plain lines the program wrote), read from the page's text."""
    return page.evaluate(SCREEN_LINES)


def screen_cells(page):
    """The runtime's cells of the text screen: 25 rows of 80 characters."""
    return page.evaluate("tspPage.running().screenText()")


def wait_for_text(page, text, timeout=120):
    page.wait_for(f"{SCREEN_LINES}.some(l => l.includes({json.dumps(text)}))", timeout,
                  f"{text!r} on the screen")


def canvas_shown(page):
    return page.evaluate("!document.getElementById('canvas').hidden")


def screen_geometry(page):
    """Where the text screen's cells lie in a screenshot of #screen: the
    first cell's corner and a cell's width and height, in pixels."""
    return page.evaluate("""(() => {
        const el = document.getElementById('screen');
        const probe = el.appendChild(document.createElement('span'));
        probe.textContent = 'M'.repeat(80);
        const box = probe.getBoundingClientRect();
        probe.remove();
        const style = getComputedStyle(el);
        return {left: parseFloat(style.paddingLeft) + el.clientLeft, top: parseFloat(style.paddingTop) + el.clientTop,
                width: box.width / 80, height: box.height};
    })()""")
