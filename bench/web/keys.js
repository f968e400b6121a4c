// Types keys into real programs while they work and measures how late each
// key reaches the program's input. A key is due every KEY_EVERY_MS; a
// timer dispatches it as a keydown on the program's keyboard element, so
// it goes the way a typed key goes; the runtime notes when it arrived
// (run.keyLog). While the program computes, the page only runs between its
// yields, so the timer, like a typed key's event, waits for the next one:
// arrived - due is what a user would feel. Keys due while the program
// waits for a key (the work is over) do not count. With ?report=PATH the
// results go to PATH as JSON (POST, same origin).
import { openFolder, startProgram } from '../runtime/tsp_runtime.js';
import { measureAndReport } from './report.js';

const KEY_EVERY_MS = 50;

// The long work: bbtsp proving ulysses22 (its progress line on every call),
// a batch of opt3 runs on kroA100, on one thread as in the page (the native
// run of the same command is timed beside it), and enumerat costing the
// 13! tours of burma14. A key ends bbtsp's closing wait and starts
// enumerat's work.
const CASES = [
  {
    name: 'bbtsp ulysses22',
    program: 'bbtsp',
    args: ['u22.lst', 'u22.sol', 'u22.dis'],
    files: { 'u22.dis': 'ulysses22.dis' },
  },
  {
    name: 'opt3 --runs 300 kroA100',
    program: 'opt3',
    args: ['--runs', '300', '--seed', '1', '--threads', '1', 'k.lst', 'k.sol', 'kroA100.dis', 'kroA100.xy'],
    files: { 'kroA100.dis': 'kroA100.dis', 'kroA100.xy': 'kroA100.xy' },
  },
  {
    name: 'enumerat burma14',
    program: 'enumerat',
    args: ['e', 'burma14', 'e'],
    files: { 'burma14.dis': 'burma14.dis' },
    note: 'native on every core',
  },
];

// The case's input files from the bundled examples, its outputs gone.
async function prepareFolder(c) {
  const folder = await openFolder();
  try {
    for (const [name, example] of Object.entries(c.files)) {
      const response = await fetch(new URL(`../examples/${example}`, location.href));
      if (!response.ok) throw new Error(`no example ${example}`);
      await folder.write(name, new Uint8Array(await response.arrayBuffer()));
    }
    for (const name of c.args.filter((a) => /\.(lst|sol)$/.test(a))) await folder.remove(name);
  } finally {
    folder.close();
  }
}

async function runCase(c) {
  await prepareFolder(c);
  const screen = document.getElementById('screen');
  const start = performance.now();
  const run = startProgram({
    program: c.program, args: c.args, screen, canvas: document.getElementById('canvas'), keyboard: screen,
  });
  await run.started;
  let over = false;
  const due = [];   // per key sent during the work: when it was due, and its keyLog entry
  let next = performance.now() + KEY_EVERY_MS;
  // Every key due by now, at once: keys typed while the page was busy
  // all wait for the same turn of its event loop.
  const typeKeys = () => {
    if (over) return;
    for (; next <= performance.now(); next += KEY_EVERY_MS) {
      const duringWork = !run.waiting;
      const logged = run.keyLog.length;
      screen.dispatchEvent(new KeyboardEvent('keydown', { key: 'x', bubbles: true, cancelable: true }));
      if (duringWork && run.keyLog.length > logged) due.push({ due: next, entry: run.keyLog[logged] });
    }
    setTimeout(typeKeys, next - performance.now());
  };
  setTimeout(typeKeys, KEY_EVERY_MS);
  let code = null;
  try {
    code = await run.exited;
  } catch (e) {
    run.errors += String(e);
  }
  over = true;
  const ms = performance.now() - start;
  const delays = due.map((k) => k.entry.arrived - k.due);
  const taken = due.filter((k) => k.entry.taken !== null).map((k) => k.entry.taken - k.entry.arrived);
  return { ...c, exitCode: code, ms, delays, taken, errors: run.errors };
}

async function runCases(result, state) {
  for (const c of CASES) {
    state.textContent = `Running ${c.name}…`;
    const r = await runCase(c);
    result.cases.push(r);
    const worst = r.delays.length ? Math.max(...r.delays) : NaN;
    document.getElementById('report').textContent +=
      `${r.name}: exit ${r.exitCode}, ${r.ms.toFixed(0)} ms, ${r.delays.length} keys, worst delay ${worst.toFixed(1)} ms\n`;
  }
}

measureAndReport({ cases: [] }, runCases);
