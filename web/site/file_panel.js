// The file panel: the shared folder's files with upload (file input or
// drag and drop), download, delete, and a view of a file as text. The
// folder is the runtime's, read and written without a program running.
import { openFolder } from './runtime/tsp_runtime.js';
import { decodeCp437 } from './cp437.js';

const EXAMPLES_COPIED = 'tsp-suite.examples-copied';

// The bundled examples, copied once: a file deleted later stays deleted,
// and one of the same name already there is kept.
export async function copyExamplesOnce(folder) {
  if (localStorage.getItem(EXAMPLES_COPIED)) return;
  const names = await (await fetch('examples/index.json')).json();
  const present = new Set((await folder.list()).map(f => f.name));
  for (const name of names) {
    if (present.has(name)) continue;
    const reply = await fetch(`examples/${encodeURIComponent(name)}`);
    if (!reply.ok) throw new Error(`examples/${name}: ${reply.status}`);
    await folder.write(name, new Uint8Array(await reply.arrayBuffer()));
  }
  localStorage.setItem(EXAMPLES_COPIED, '1');
}

function element(tag, attributes = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attributes)) {
    if (k.startsWith('on')) e.addEventListener(k.slice(2), v);
    else e.setAttribute(k, v);
  }
  e.append(...children);
  return e;
}

function sizeText(bytes) {
  return bytes < 10000 ? `${bytes} B` : `${Math.round(bytes / 1024)} KB`;
}

export class FilePanel {
  // root: an element to fill; folder: the runtime's openFolder().
  constructor(root, folder) {
    this.root = root;
    this.folder = folder;
    this.locked = false;
    this.build();
  }

  static async create(root) {
    const folder = await openFolder();
    const panel = new FilePanel(root, folder);
    try {
      await copyExamplesOnce(folder);
    } catch (e) {
      panel.say(`The examples could not be copied: ${e.message}`);
    }
    await panel.refresh();
    return panel;
  }

  build() {
    this.upload = element('input', { type: 'file', multiple: '', id: 'upload',
                                     onchange: this.act(() => this.add(this.upload.files)) });
    this.message = element('p', { class: 'message', id: 'file-message', role: 'status' });
    this.table = element('tbody', { id: 'file-list' });
    this.viewName = element('h3', { id: 'view-name' });
    this.viewText = element('pre', { id: 'view-text' });
    this.view = element('div', { class: 'view', hidden: '' }, this.viewName, this.viewText,
                        element('button', { type: 'button', onclick: () => { this.view.hidden = true; } }, 'Close'));
    this.root.append(
      element('h2', {}, 'Files'),
      element('p', { class: 'hint' }, 'One folder shared by all programs, kept in this browser. ',
              'Add files with ', element('label', { class: 'button', for: 'upload' }, 'Upload…'),
              ' or drop them here.'),
      this.upload, this.message,
      element('div', { class: 'list' }, element('table', {}, element('thead', {}, element('tr', {},
        element('th', {}, 'name'), element('th', {}, 'size'), element('th', {}, ''))), this.table)),
      this.view);
    this.root.addEventListener('dragover', e => { e.preventDefault(); this.root.classList.add('drop'); });
    this.root.addEventListener('dragleave', () => this.root.classList.remove('drop'));
    this.root.addEventListener('drop', e => {
      e.preventDefault();
      this.root.classList.remove('drop');
      this.act(() => this.add(e.dataTransfer.files))();
    });
  }

  say(text) {
    this.message.textContent = text;
  }

  // A button's work, its failure said in the panel.
  act(work) {
    return () => work().catch(e => this.say(e.message));
  }

  // While a program runs it holds the folder: the panel only shows it.
  lock(locked) {
    this.locked = locked;
    this.upload.disabled = locked;
    this.root.classList.toggle('locked', locked);
    for (const b of this.table.querySelectorAll('button.delete')) b.disabled = locked;
  }

  async add(files) {
    if (this.locked) return;
    const present = new Set((await this.folder.list()).map(f => f.name));
    const added = [], kept = [];
    for (const file of files) {
      // Never over another file: what a program wrote is not lost by a drop.
      if (present.has(file.name)) { kept.push(file.name); continue; }
      try {
        await this.folder.write(file.name, new Uint8Array(await file.arrayBuffer()));
        added.push(file.name);
      } catch (e) {
        kept.push(`${file.name} (${e.message})`);
      }
    }
    this.upload.value = '';
    const parts = [];
    if (added.length) parts.push(`Added ${added.join(', ')}.`);
    if (kept.length) parts.push(`Not added, a file of that name is there (delete it first): ${kept.join(', ')}.`);
    this.say(parts.join(' '));
    await this.refresh();
  }

  async refresh() {
    const files = await this.folder.list();
    this.table.replaceChildren(...files.map(f => element('tr', { 'data-name': f.name },
      element('td', { class: 'name' }, f.name),
      element('td', { class: 'size' }, sizeText(f.size)),
      element('td', { class: 'actions' },
        element('button', { type: 'button', class: 'show', onclick: this.act(() => this.show(f.name)) }, 'Show'),
        element('button', { type: 'button', class: 'download', onclick: this.act(() => this.download(f.name)) }, 'Download'),
        element('button', { type: 'button', class: 'delete', onclick: this.act(() => this.remove(f.name)) }, 'Delete')))));
    this.lock(this.locked);
  }

  // The bytes of a file, or an error when it is gone meanwhile.
  async bytes(name) {
    const bytes = await this.folder.read(name);
    if (!bytes) throw new Error(`${name} is no longer in the folder`);
    return bytes;
  }

  async show(name) {
    const text = decodeCp437(await this.bytes(name));
    this.viewName.textContent = name;
    this.viewText.textContent = text;
    this.view.hidden = false;
    this.view.scrollIntoView({ block: 'nearest' });
  }

  // The bytes as the program wrote them, through a Blob link.
  async download(name) {
    const blob = new Blob([await this.bytes(name)], { type: 'application/octet-stream' });
    const url = URL.createObjectURL(blob);
    const link = element('a', { href: url, download: name });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  async remove(name) {
    if (this.locked) return;
    await this.folder.remove(name);
    this.say(`Deleted ${name}.`);
    await this.refresh();
  }
}
