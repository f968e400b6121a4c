// Runs the kernel timings in the page, one workload per call of main with
// a turn of the event loop between them, and shows the lines in a table.
// With ?report=PATH the results also go to PATH as JSON (POST, same
// origin): scripts/web-bench.sh reads them there. ?min-ms=MS sets how long
// each workload is timed.
'use strict';

const params = new URLSearchParams(location.search);

function nextTurn() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

function showLine(line) {
  const row = document.getElementById('timings').insertRow();
  for (const field of line.split('\t')) row.insertCell().textContent = field;
}

async function runTimings(result) {
  let out = [];
  const module = await KernelTimings({
    noInitialRun: true,
    print: (line) => out.push(line),
    printErr: (line) => result.errors.push(line),
  });
  if (module.callMain(['--list']) !== 0) throw new Error('kernel_timings --list failed');
  const names = out;
  for (const name of names) {
    out = [];
    await nextTurn();
    const status = module.callMain(['--min-ms', params.get('min-ms') || '1000', '--only', name]);
    if (status !== 0) result.errors.push(`${name}: exit code ${status}`);
    for (const line of out) {
      result.timings.push(line);
      showLine(line);
    }
  }
}

async function main() {
  const result = { userAgent: navigator.userAgent, timings: [], errors: [] };
  const state = document.getElementById('state');
  try {
    await runTimings(result);
    state.textContent = result.errors.length ? 'Finished with errors.' : 'Finished.';
  } catch (e) {
    result.errors.push(String(e && e.stack ? e.stack : e));
    state.textContent = 'Failed: ' + e;
  }
  // Only back to the page's own server, whatever the link says.
  const report = params.get('report') && new URL(params.get('report'), location.href);
  if (report && report.origin === location.origin) {
    await fetch(report, { method: 'POST', body: JSON.stringify(result) });
  }
}

main();
