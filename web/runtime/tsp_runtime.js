// The TSP suite's programs in a web page: loads one program's module
// (build/web/NAME.js and NAME.wasm, built by scripts/web.sh), runs it with
// a command line, draws its 80 x 25 text screen and its 640 x 480 graphics
// screen, passes it the page's keys, and keeps the files it reads and
// writes in one folder of the browser's storage, shared by all programs.
//
// The API (an ES module):
//
//   import { startProgram, openFolder, FOLDER } from './runtime/tsp_runtime.js';
//
//   const run = startProgram({
//     program: 'opt3',              // opt3 opt2 bbtsp enumerat display scatter tspconv
//     args: ['--runs', '5', 'eil51'],
//     screen: element,              // the text screen is drawn into it (a <pre> serves)
//     canvas: canvasElement,        // the graphics screen (made 640 x 480); optional
//     keyboard: element,            // where keydown is heard; default: `screen` and
//                                   // `canvas` (the one shown has the focus)
//     base: URL or path of the folder of the modules; default: the one above runtime/
//     onExit: code => ...,          // also run.exited
//     onOutput: (text, stream) => ..., // each line on standard output (1) or error (2)
//     onMode: graphics => ...,      // the canvas is shown (true) or the text screen (false)
//   });
//   await run.started;              // the module is loaded and main was called
//   const code = await run.exited;  // the exit code, as the native program's
//                                   // (rejects when it could not load or crashed)
//   The one of `screen` and `canvas` not shown has its `hidden` set.
//   run.sendKey('G'); run.sendKey('Escape'); run.sendKey('Enter'); run.sendKey(' ');
//   run.interrupt();                // Ctrl-C (also typed): stops a batch or opt3's runs
//                                   // where a terminal's SIGINT would
//   run.stop();                     // ends the keyboard's input, as a closed pipe
//                                   // does: every wait then reads ESC
//   run.screenText()                // the 25 rows as shown: 80 Unicode characters each
//   run.screenCells()               // {chars: Uint16Array(2000), attrs: Uint8Array(2000),
//                                   //  column, row, cursorVisible} (1-based cursor)
//   run.output, run.errors          // all of standard output / error so far, as text
//   run.notices                     // the page's own lines (the folder could not be
//                                   // kept, Emscripten's warnings), shown as errors
//   run.hasScreen                   // true once the program showed its text screen
//                                   // (a program of plain lines never does)
//   run.graphics                    // true while the graphics screen is shown
//   run.pixels()                    // Uint8Array(640 * 480), 0 background, else a line
//   run.waiting                     // true while the program waits for a key (ReadKey,
//                                   // ReadLine, WaitForKey) and none is queued
//   run.keyLog                      // [{key, arrived, taken}]: each key given to the
//                                   // program, when it came (keydown's timeStamp or
//                                   // sendKey's performance.now()) and when the program
//                                   // first saw it (null until then)
//   run.state                       // 'loading' | 'running' | 'exited' | 'crashed'
//
// The folder (the programs' working directory, FOLDER) is IndexedDB's copy
// of Emscripten's IDBFS: read in before main runs, written out (debounced)
// after every file written is closed, renamed or removed, and once more at
// the exit, before run.exited resolves. Without a program running:
//
//   const folder = await openFolder();
//   await folder.list()          // [{name, size, modified: Date}], by name
//   await folder.read(name)      // Uint8Array, or null when there is none
//   await folder.write(name, bytes)   // bytes: Uint8Array or string (UTF-8)
//   await folder.remove(name)
//
// Programs keep the native programs' behaviour: the same files byte for
// byte, the same refusals and exit codes. One thread, and no gnuplot: the
// options that need it say so.

export const FOLDER = '/tsp';

const DB_VERSION = 21;  // IDBFS's layout: one store, keyed by full path
const DB_STORE = 'FILE_DATA';
const FILE_MODE = 0o100666;
const COLUMNS = 80;
const ROWS = 25;
export const WIDTH = 640;
export const HEIGHT = 480;

// The programs' key codes (platform/keys.h): bytes as typed, keys without
// a byte as 256 plus the PC's extended code, other letters as 0x1000000
// plus their code point.
const SPECIAL = 256;
const TEXT_KEY = 0x1000000;
const NAMED_KEYS = {
  Enter: 13, Escape: 27, Esc: 27, Backspace: 8, Tab: 9, Space: 32, Spacebar: 32,
  Home: SPECIAL + 71, ArrowUp: SPECIAL + 72, PageUp: SPECIAL + 73, ArrowLeft: SPECIAL + 75,
  ArrowRight: SPECIAL + 77, End: SPECIAL + 79, ArrowDown: SPECIAL + 80, PageDown: SPECIAL + 81,
  Insert: SPECIAL + 82, Delete: SPECIAL + 83,
  F1: SPECIAL + 59, F2: SPECIAL + 60, F3: SPECIAL + 61, F4: SPECIAL + 62, F5: SPECIAL + 63,
  F6: SPECIAL + 64, F7: SPECIAL + 65, F8: SPECIAL + 66, F9: SPECIAL + 67, F10: SPECIAL + 68,
};

// The key code of a key name ('Enter', 'ArrowUp', ...) or of one
// character; 0 for anything else.
export function keyCode(key) {
  if (typeof key === 'number') return key;
  if (key in NAMED_KEYS) return NAMED_KEYS[key];
  const chars = [...key];
  if (chars.length !== 1) return 0;
  const c = chars[0].codePointAt(0);
  return c < 0x80 ? c : TEXT_KEY + c;
}

const INTERRUPT = -2;

// The key code of a keydown event (INTERRUPT for Ctrl-C), or 0 when the page keeps the key
// (a shortcut with Alt or the system key, a modifier alone).
function eventKeyCode(event) {
  if (event.altKey || event.metaKey || event.isComposing) return 0;
  if (event.ctrlKey) {
    // Control and a letter is its control code, as on a terminal; Ctrl-C
    // is the terminal's interrupt (run.interrupt).
    if (event.key === 'c' || event.key === 'C') return INTERRUPT;
    return /^[a-zA-Z]$/.test(event.key) ? event.key.toUpperCase().charCodeAt(0) - 64 : 0;
  }
  return keyCode(event.key);
}

// exit() after a wait ends the program by throwing Emscripten's ExitStatus
// out of the promise that resumed it: the exit itself has been reported
// (onExit), so the page is spared the uncaught rejection.
let exitsQuiet = false;
function quietExits() {
  if (exitsQuiet || typeof window === 'undefined') return;
  exitsQuiet = true;
  window.addEventListener('unhandledrejection', event => {
    const reason = event.reason;
    if (reason && reason.name === 'ExitStatus' && typeof reason.status === 'number') event.preventDefault();
  });
}

let styled = false;
function addStyle() {
  if (styled || typeof document === 'undefined') return;
  styled = true;
  const style = document.createElement('style');
  style.textContent = `
.tsp-screen[hidden], canvas.tsp-canvas[hidden] { display: none !important; }
.tsp-screen { font-family: "DejaVu Sans Mono", monospace; line-height: normal; white-space: pre;
  background: #000; color: #aaa; margin: 0; padding: 0.3em; overflow: auto; outline: none; }
.tsp-screen .tsp-high { color: #fff; font-weight: bold; }
.tsp-screen .tsp-cursor { background: #aaa; color: #000; }
.tsp-screen .tsp-error { color: #f77; }
canvas.tsp-canvas { image-rendering: pixelated; image-rendering: crisp-edges; background: #000; }`;
  document.head.appendChild(style);
}

function escapeHtml(text) {
  return text.replace(/[&<>]/g, c => (c === '&' ? '&amp;' : c === '<' ? '&lt;' : '&gt;'));
}

function modulesBase() { return new URL('../', import.meta.url); }

// ---- the folder, in IDBFS's layout -------------------------------------

function openDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(FOLDER, DB_VERSION);
    request.onupgradeneeded = () => {
      const db = request.result;
      const store = db.objectStoreNames.contains(DB_STORE)
        ? request.transaction.objectStore(DB_STORE) : db.createObjectStore(DB_STORE);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function inStore(db, mode, work) {
  return new Promise((resolve, reject) => {
    const transaction = db.transaction([DB_STORE], mode);
    let result;
    transaction.oncomplete = () => resolve(result);
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error);
    work(transaction.objectStore(DB_STORE), value => { result = value; });
  });
}

function checkedName(name) {
  if (typeof name !== 'string' || name === '' || name.includes('/') || name === '.' || name === '..') {
    throw new Error(`not a file name of the folder: ${name}`);
  }
  return `${FOLDER}/${name}`;
}

const isFile = mode => (mode & 0o170000) === 0o100000;

export async function openFolder() {
  const db = await openDatabase();
  return {
    list: () => inStore(db, 'readonly', (store, done) => {
      const files = [];
      store.openCursor().onsuccess = event => {
        const cursor = event.target.result;
        if (!cursor) {
          files.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
          done(files);
          return;
        }
        const path = String(cursor.key);
        const entry = cursor.value;
        const name = path.slice(FOLDER.length + 1);
        if (path.startsWith(`${FOLDER}/`) && !name.includes('/') && isFile(entry.mode)) {
          files.push({ name, size: entry.contents ? entry.contents.length : 0, modified: entry.timestamp });
        }
        cursor.continue();
      };
    }),
    read: name => {
      const path = checkedName(name);
      return inStore(db, 'readonly', (store, done) => {
        store.get(path).onsuccess = event => {
          const entry = event.target.result;
          done(entry && isFile(entry.mode) ? new Uint8Array(entry.contents) : null);
        };
      });
    },
    write: (name, bytes) => {
      const path = checkedName(name);
      const contents = typeof bytes === 'string' ? new TextEncoder().encode(bytes) : new Uint8Array(bytes);
      return inStore(db, 'readwrite', store => {
        store.put({ timestamp: new Date(), mode: FILE_MODE, contents }, path);
      });
    },
    remove: name => {
      const path = checkedName(name);
      return inStore(db, 'readwrite', store => { store.delete(path); });
    },
    close: () => db.close(),
  };
}

// ---- a program run -------------------------------------------------------

class ProgramRun {
  constructor(options) {
    this.options = options;
    this.program = options.program;
    this.state = 'loading';
    this.output = '';
    this.errors = '';
    this.notices = [];
    this.kept = false;     // the folder is in the browser's storage
    this.graphics = false;
    this.waiting = false;
    this.chars = new Uint16Array(COLUMNS * ROWS).fill(32);
    this.attrs = new Uint8Array(COLUMNS * ROWS);
    this.cursor = { column: 1, row: 1, visible: false };
    this.hasScreen = false;
    this.lines = [];      // output lines shown below the screen (or alone)
    this.partial = { 1: { text: '', column: 0, escape: null }, 2: { text: '', column: 0, escape: null } };
    this.decoders = { 1: new TextDecoder(), 2: new TextDecoder() };
    this.drawDue = false;
    this.keyQueue = [];   // entries of keyLog, in the order typed
    this.keyLog = [];
    this.inputEnded = false;
    this.keyWaiters = [];
    this.framebuffer = new Uint8Array(WIDTH * HEIGHT);
    this.syncing = Promise.resolve();
    this.syncDue = false;
    this.exited = new Promise((resolve, reject) => { this.resolveExit = resolve; this.rejectExit = reject; });
    // A page that only awaits `started` still hears of a crash.
    this.exited.catch(() => {});
    this.channel = new MessageChannel();
    this.yieldWaiters = [];
    this.channel.port1.onmessage = () => { const waiters = this.yieldWaiters; this.yieldWaiters = []; waiters.forEach(w => w()); };
    this.onKeyDown = event => {
      const code = eventKeyCode(event);
      if (code === 0 || this.state === 'exited' || this.state === 'crashed') return;
      event.preventDefault();
      if (code === INTERRUPT) this.interrupt(); else this.pushKey(code, event.timeStamp);
    };
    this.page = this.makePage();
  }

  // What the browser backend calls (platform/browser_page.cpp).
  makePage() {
    return {
      showScreen: (chars, attrs, column, row, cursorVisible) => {
        this.chars = chars;
        this.attrs = attrs;
        this.cursor = { column, row, visible: cursorVisible };
        this.hasScreen = true;
        this.lines = [];
        this.partial = { 1: { text: '', column: 0, escape: null }, 2: { text: '', column: 0, escape: null } };
        this.draw();
      },
      takeKey: () => {
        const key = this.nextKey();
        if (key > 0) this.keyQueue.shift();
        return key;
      },
      peekKey: () => this.nextKey(),
      waitForKey: ms => new Promise(resolve => {
        if (this.keyQueue.length || this.inputEnded) { resolve(); return; }
        // A wait with a limit is one turn of the platform's key wait (while
        // the graphics screen is shown): it waits again until a key comes,
        // so `waiting` stays until then.
        this.waiting = true;
        let timer = null;
        const wake = () => {
          if (timer !== null) clearTimeout(timer);
          this.keyWaiters = this.keyWaiters.filter(w => w !== wake);
          resolve();
        };
        if (ms >= 0) timer = setTimeout(wake, ms);
        this.keyWaiters.push(wake);
      }),
      yieldToPage: () => new Promise(resolve => {
        this.yieldWaiters.push(resolve);
        this.channel.port2.postMessage(0);
      }),
      showGraphics: on => {
        this.graphics = on;
        const { canvas, screen } = this.options;
        // The focus goes along to what is shown, so typed keys still come.
        const focused = document.activeElement === canvas || document.activeElement === screen;
        if (canvas) canvas.hidden = !on;
        if (screen) screen.hidden = on;
        const shown = on ? canvas : screen;
        if (focused && shown && !this.options.keyboard && !this.options.keys) shown.focus();
        if (this.options.onMode) this.options.onMode(on);
        if (!on) this.draw();
      },
      showPixels: pixels => {
        this.framebuffer.set(pixels);
        this.paintCanvas();
      },
      encodePng: pixels => encodePng(pixels),
      bell: () => bell(),
    };
  }

  // The key the program would read next: 0 when none is queued, -1 once
  // the input has ended.
  nextKey() {
    if (this.keyQueue.length === 0) return this.inputEnded ? -1 : 0;
    const entry = this.keyQueue[0];
    if (entry.taken === null) entry.taken = performance.now();
    return entry.key;
  }

  pushKey(key, arrived) {
    if (this.inputEnded || key === 0) return;
    const entry = { key, arrived, taken: null };
    this.keyLog.push(entry);
    this.keyQueue.push(entry);
    this.waiting = false;
    this.keyWaiters.slice().forEach(w => w());
  }

  sendKey(key) { this.pushKey(keyCode(key), performance.now()); }

  // Ctrl-C: where the program catches interrupts (opt3's runs, a batch)
  // it stops after the run in progress and writes its report, as after
  // SIGINT at a terminal; elsewhere nothing happens.
  interrupt() {
    if (this.state === 'running' && this.module) this.module._tsp_page_interrupt();
  }

  stop() {
    this.inputEnded = true;
    this.waiting = false;
    this.keyWaiters.slice().forEach(w => w());
  }

  screenCells() {
    return { chars: this.chars.slice(), attrs: this.attrs.slice(), column: this.cursor.column,
             row: this.cursor.row, cursorVisible: this.cursor.visible };
  }

  screenText() {
    const lines = [];
    for (let r = 0; r < ROWS; ++r) lines.push(String.fromCharCode(...this.chars.subarray(r * COLUMNS, (r + 1) * COLUMNS)));
    return lines;
  }

  pixels() { return this.framebuffer.slice(); }

  // The text screen as rows of spans (bright text, the cursor), then the
  // lines written after it, as a terminal shows them. Only the rows that
  // changed are built again.
  draw() {
    const el = this.options.screen;
    if (!el) return;
    if (!this.rowElements || this.rowElements.parent !== el) {
      el.textContent = '';
      const rows = [];
      for (let r = 0; r < ROWS; ++r) rows.push(el.appendChild(document.createElement('span')));
      const after = el.appendChild(document.createElement('span'));
      this.rowElements = { parent: el, rows, after, html: new Array(ROWS).fill(null), afterHtml: null };
    }
    const shown = this.rowElements;
    for (let r = 0; r < ROWS; ++r) {
      const html = this.hasScreen ? this.rowHtml(r) : '';
      if (html !== shown.html[r]) {
        shown.rows[r].innerHTML = html;
        shown.html[r] = html;
      }
    }
    let after = '';
    const unended = [1, 2].map(stream => ({ text: this.partial[stream].text, stream })).filter(l => l.text !== '');
    for (const line of [...this.lines, ...unended]) {
      after += line.stream === 2 ? `<span class="tsp-error">${escapeHtml(line.text)}</span>\n` : `${escapeHtml(line.text)}\n`;
    }
    if (after !== shown.afterHtml) {
      shown.after.innerHTML = after;
      shown.afterHtml = after;
      el.scrollTop = el.scrollHeight;
    }
  }

  // Row r (from 0) of the text screen as HTML, with its line end.
  rowHtml(r) {
    let row = '';
    let high = false;
    let run = '';
    const flush = () => { if (run) row += high ? `<span class="tsp-high">${escapeHtml(run)}</span>` : escapeHtml(run); run = ''; };
    for (let c = 0; c < COLUMNS; ++c) {
      const i = r * COLUMNS + c;
      const ch = String.fromCharCode(this.chars[i]);
      const cellHigh = this.attrs[i] !== 0;
      if (this.cursor.visible && this.cursor.row === r + 1 && this.cursor.column === c + 1) {
        flush();
        row += `<span class="tsp-cursor${cellHigh ? ' tsp-high' : ''}">${escapeHtml(ch)}</span>`;
        continue;
      }
      if (cellHigh !== high) { flush(); high = cellHigh; }
      run += ch;
    }
    flush();
    return `${row}\n`;
  }

  paintCanvas() {
    const canvas = this.options.canvas;
    if (!canvas) return;
    const context = canvas.getContext('2d');
    const image = context.createImageData(WIDTH, HEIGHT);
    const rgba = image.data;
    for (let i = 0, j = 0; i < this.framebuffer.length; ++i, j += 4) {
      const v = this.framebuffer[i] !== 0 ? 255 : 0;
      rgba[j] = v; rgba[j + 1] = v; rgba[j + 2] = v; rgba[j + 3] = 255;
    }
    context.putImageData(image, 0, 0);
  }

  // A line of standard output that is no terminal's.
  print(text, stream) {
    for (const ch of `${text}\n`) this.writeText(ch, stream);
    this.draw();
  }

  // A line of the page's own or of Emscripten's (a warning): shown as an
  // error line, kept in run.notices, not in the program's standard error.
  notice(text) {
    this.notices.push(text);
    this.lines.push({ text, stream: 2 });
    this.draw();
  }

  // A byte the program writes to standard output (1) or error (2), a
  // terminal: the text as it comes, and the lines as a terminal shows them
  // (a carriage return goes back to the line's start, ESC [ K clears the
  // rest of it: the batch's progress bar), drawn when the page next runs.
  putByte(stream, byte) {
    const text = this.decoders[stream].decode(Uint8Array.of(byte), { stream: true });
    for (const ch of text) this.writeText(ch, stream);
    this.drawSoon();
  }

  writeText(ch, stream) {
    if (stream === 1) this.output += ch; else this.errors += ch;
    const line = this.partial[stream];
    if (line.escape !== null) {
      line.escape += ch;
      if (/[@-~]/.test(ch) && line.escape.length > 1) {
        if (line.escape === '[K') line.text = line.text.slice(0, line.column);
        line.escape = null;
      }
      return;
    }
    if (ch === '\x1b') {
      line.escape = '';
    } else if (ch === '\r') {
      line.column = 0;
    } else if (ch === '\n') {
      this.lines.push({ text: line.text, stream });
      if (this.options.onOutput) this.options.onOutput(line.text, stream);
      this.partial[stream] = { text: '', column: 0, escape: null };
    } else {
      line.text = line.text.slice(0, line.column) + ch + line.text.slice(line.column + 1);
      line.column += 1;
    }
  }

  drawSoon() {
    if (this.drawDue) return;
    this.drawDue = true;
    setTimeout(() => { this.drawDue = false; this.draw(); }, 0);
  }

  // The folder written out, one sync at a time; a request during one
  // makes one more afterwards.
  scheduleSync() {
    if (this.syncDue || !this.kept) return;
    this.syncDue = true;
    setTimeout(() => {
      // After the exit, finish() writes the folder out itself.
      if (this.state !== 'running') return;
      this.syncing = this.syncing.then(() => {
        this.syncDue = false;
        return syncFolder(this.module, false);
      }).catch(error => this.notice(`the folder could not be saved: ${error}`));
    }, 0);
  }

  async finish(code) {
    if (this.state !== 'running') return;
    this.state = 'exited';
    this.detach();
    try {
      await this.syncing;
      if (this.kept) await syncFolder(this.module, false);
    } catch (error) {
      this.notice(`the folder could not be saved: ${error}`);
    }
    this.draw();
    if (this.options.onExit) this.options.onExit(code);
    this.resolveExit(code);
  }

  crash(what) {
    if (this.state === 'exited' || this.state === 'crashed') return;
    this.state = 'crashed';
    this.detach();
    this.draw();
    this.rejectExit(new Error(`${this.program} crashed: ${what}`));
  }

  // Where keys are heard: the page's choice, or the screen and the canvas,
  // whichever is shown (it has the focus).
  keyboards() {
    const chosen = this.options.keyboard || this.options.keys;
    if (chosen) return [chosen];
    return [this.options.screen, this.options.canvas].filter(e => e);
  }

  detach() {
    for (const keys of this.keyboards()) keys.removeEventListener('keydown', this.onKeyDown);
  }

  async start() {
    addStyle();
    quietExits();
    const { screen, canvas } = this.options;
    if (screen) {
      screen.classList.add('tsp-screen');
      if (!screen.hasAttribute('tabindex')) screen.tabIndex = 0;
      screen.hidden = false;
    }
    if (canvas) {
      canvas.width = WIDTH;
      canvas.height = HEIGHT;
      canvas.classList.add('tsp-canvas');
      if (!canvas.hasAttribute('tabindex')) canvas.tabIndex = 0;
      canvas.hidden = true;
    }
    const base = new URL(this.options.base || modulesBase(), document.baseURI);
    const factory = (await import(new URL(`${this.program}.js`, base).href)).default;
    const run = this;
    this.module = await factory({
      thisProgram: this.program,
      locateFile: path => new URL(path, base).href,
      print: text => run.print(text, 1),
      printErr: text => run.notice(text),
      // The keyboard is the page's: standard input is empty.
      stdin: () => null,
      onExit: code => { run.finish(code); },
      onAbort: what => run.crash(what),
      tspPage: this.page,
    });
    const TTY = this.module.TTY;
    TTY.default_tty_ops.put_char = (tty, byte) => { if (byte !== null && byte !== 0) run.putByte(1, byte); };
    TTY.default_tty_ops.flush = () => {};
    TTY.default_tty1_ops.put_char = (tty, byte) => { if (byte !== null && byte !== 0) run.putByte(2, byte); };
    TTY.default_tty1_ops.flush = () => {};
    const FS = this.module.FS;
    FS.mkdir(FOLDER);
    FS.mount(this.module.IDBFS, {}, FOLDER);
    try {
      await syncFolder(this.module, true);
      this.kept = true;
    } catch (error) {
      // No storage (a private window may have none): the program runs on
      // an empty folder that lasts as long as it does.
      this.notice(`the browser keeps no files for this page (${error}); the program's files last until it ends`);
    }
    FS.chdir(FOLDER);
    this.watchWrites(FS);
    for (const keys of this.keyboards()) keys.addEventListener('keydown', this.onKeyDown);
    if (!this.options.keyboard && !this.options.keys && screen) screen.focus();
    this.state = 'running';
    this.draw();
    // main returns at its first wait; the exit comes through onExit.
    try {
      this.module.callMain(this.options.args || []);
    } catch (error) {
      this.crash(error);
    }
  }

  // Every change of the folder leads to a sync once the program lets the
  // page run (its next wait, pause or yield).
  watchWrites(FS) {
    const run = this;
    const wrap = (name, after) => {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        if (after(...args)) run.scheduleSync();
        return result;
      };
    };
    wrap('close', stream => (stream.flags & 3) !== 0);
    wrap('rename', () => true);
    wrap('unlink', () => true);
  }
}

function syncFolder(module, populate) {
  return new Promise((resolve, reject) => {
    module.FS.syncfs(populate, error => (error ? reject(error) : resolve()));
  });
}

function encodePng(pixels) {
  const canvas = document.createElement('canvas');
  canvas.width = WIDTH;
  canvas.height = HEIGHT;
  const context = canvas.getContext('2d');
  const image = context.createImageData(WIDTH, HEIGHT);
  for (let i = 0, j = 0; i < pixels.length; ++i, j += 4) {
    const v = pixels[i] !== 0 ? 255 : 0;
    image.data[j] = v; image.data[j + 1] = v; image.data[j + 2] = v; image.data[j + 3] = 255;
  }
  context.putImageData(image, 0, 0);
  return new Promise(resolve => {
    canvas.toBlob(blob => {
      if (!blob) { resolve(null); return; }
      blob.arrayBuffer().then(buffer => resolve(new Uint8Array(buffer)), () => resolve(null));
    }, 'image/png');
  });
}

let audio = null;
function bell() {
  try {
    if (!audio) audio = new AudioContext();
    const tone = audio.createOscillator();
    tone.frequency.value = 880;
    tone.connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.1);
  } catch (error) {
    // No sound in this page: the bell is silent.
  }
}

// Starts a program in the page: the run described at the top of this
// file, at once; keys sent before it runs wait in its queue.
export function startProgram(options) {
  const run = new ProgramRun(options);
  run.state = 'loading';
  run.started = run.start().catch(error => {
    run.crash(error);
    throw error;
  });
  run.started.catch(() => {});
  return run;
}
