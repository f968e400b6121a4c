// The folder all programs share, read and written where the programs keep
// it: the browser's IndexedDB, in the layout of emscripten's IDBFS (one
// database named by the mount path, store FILE_DATA, a record per file
// keyed by its full path). The pages reach it without loading a program.
export const MOUNT = '/tsp';
const DB_VERSION = 21;
const STORE = 'FILE_DATA';
const FILE_MODE = 0o100666;

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

function openDatabase() {
  const open = indexedDB.open(MOUNT, DB_VERSION);
  open.onupgradeneeded = () => {
    // As IDBFS creates it, so that both can open it first.
    const store = open.result.createObjectStore(STORE);
    store.createIndex('timestamp', 'timestamp', { unique: false });
  };
  return request(open);
}

function isFile(mode) {
  return (mode & 0o170000) === 0o100000;
}

// A plain name of the folder: no path, nothing a program could not open.
export function checkName(name) {
  if (!name || name === '.' || name === '..' || name.includes('/') || name.includes('\0'))
    throw new Error(`"${name}" is not a file name`);
  return name;
}

export class SharedFolder {
  static async open() {
    return new SharedFolder(await openDatabase());
  }

  constructor(db) {
    this.db = db;
  }

  async run(mode, work) {
    const transaction = this.db.transaction([STORE], mode);
    const done = new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error);
    });
    const result = await work(transaction.objectStore(STORE));
    await done;
    return result;
  }

  // [{name, size, modified}] of the files in the folder, sorted by name.
  async list() {
    const files = [];
    await this.run('readonly', store => new Promise((resolve, reject) => {
      const cursor = store.openCursor();
      cursor.onerror = () => reject(cursor.error);
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return resolve();
        const path = String(c.key);
        if (path.startsWith(MOUNT + '/') && isFile(c.value.mode)) {
          const name = path.slice(MOUNT.length + 1);
          if (!name.includes('/'))
            files.push({ name, size: c.value.contents.length, modified: c.value.timestamp });
        }
        c.continue();
      };
    }));
    return files.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  }

  async read(name) {
    const entry = await this.run('readonly', store => request(store.get(`${MOUNT}/${checkName(name)}`)));
    if (!entry || !isFile(entry.mode)) throw new Error(`no file ${name}`);
    return new Uint8Array(entry.contents);
  }

  async write(name, bytes) {
    const entry = { timestamp: new Date(), mode: FILE_MODE, contents: new Uint8Array(bytes) };
    await this.run('readwrite', store => request(store.put(entry, `${MOUNT}/${checkName(name)}`)));
  }

  async remove(name) {
    await this.run('readwrite', store => request(store.delete(`${MOUNT}/${checkName(name)}`)));
  }

  close() {
    this.db.close();
  }
}
