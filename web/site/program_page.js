// A program's page: its command line, its screen and canvas from the
// runtime, keys from the keyboard and from on-screen buttons, and the
// shared folder's panel, which only shows the files while the program runs.
import { programNamed, PROGRAMS } from './programs.js';
import { splitCommandLine } from './command_line.js';
import { FilePanel } from './file_panel.js';
import { startProgram } from './runtime/tsp_runtime.js';

const $ = id => document.getElementById(id);
const name = new URLSearchParams(location.search).get('program');
const program = programNamed(name) ?? PROGRAMS[0];

document.title = `${program.name} · TSP suite`;
$('program-name').textContent = program.name;
$('command-name').textContent = program.name;
$('program-does').textContent = program.does;
$('program-keys').textContent = program.keys;
$('args').value = program.args;
for (const p of PROGRAMS) {
  const link = document.createElement('a');
  link.href = `program.html?program=${p.name}`;
  link.textContent = p.name;
  if (p === program) link.setAttribute('aria-current', 'page');
  $('programs').append(link);
}
$('stage').addEventListener('click', () => $('stage').focus());

const status = text => { $('status').textContent = text; };
let running = null;
let busy = false;
// The examples are in the folder before the first program runs.
const filesReady = FilePanel.create($('files'));

async function run(args) {
  let files = null;
  $('start').disabled = true;
  try {
    files = await filesReady;
    files.lock(true);
    status(`${program.name} is running`);
    $('stage').focus();
    running = startProgram({ program: program.name, args, screen: $('screen'), canvas: $('canvas'),
                             keyboard: $('stage') });
    const code = await running.exited;
    status(`${program.name} ended with exit code ${code}`);
  } catch (e) {
    status(`${program.name} could not run: ${e.message}`);
  } finally {
    running = null;
    busy = false;
    $('start').disabled = false;
    if (files) {
      files.lock(false);
      await files.refresh();
    }
  }
}

function send(key) {
  if (running) running.sendKey(key);
  $('stage').focus();
}

$('command').addEventListener('submit', e => {
  e.preventDefault();
  if (busy) return;
  let args;
  try {
    args = splitCommandLine($('args').value);
  } catch (err) {
    status(`The command line cannot be split: ${err.message}`);
    return;
  }
  busy = true;
  run(args);
});
for (const button of $('touch-keys').querySelectorAll('button[data-key]'))
  button.addEventListener('click', () => send(button.dataset.key));
$('send-letter').addEventListener('click', () => {
  const letter = $('letter').value;
  $('letter').value = '';
  if (letter) send(letter);
});
$('letter').addEventListener('keydown', e => {
  if (e.key === 'Enter') { e.preventDefault(); $('send-letter').click(); }
});
// For the page tests: the panel, the status line, the program running.
window.tspPage = { files: await filesReady, status: () => $('status').textContent, running: () => running };
