"""What the page tests do on the site's pages: open them, and read or
write the shared folder the way the pages do (through shared_folder.js)."""
import base64
import json

FOLDER = "(await import('./shared_folder.js')).SharedFolder.open()"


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
