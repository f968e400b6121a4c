// Runs the kernel timings in the page, one workload per instance of the
// module (a program's module runs main once and exits, as every program
// of the suite does in the page), and shows the lines in a table. With
// ?report=PATH the results also go to PATH as JSON (POST, same origin):
// scripts/web-bench.sh reads them there. ?min-ms=MS sets how long each
// workload is timed.
import KernelTimings from './kernel_timings.js';
import { measureAndReport, params } from './report.js';

function showLine(line) {
  const row = document.getElementById('timings').insertRow();
  for (const field of line.split('\t')) row.insertCell().textContent = field;
}

// Runs main with these arguments in a new instance: its exit code and the
// lines it printed.
function runMain(args, errors) {
  return new Promise((resolve, reject) => {
    const lines = [];
    KernelTimings({
      print: (line) => lines.push(line),
      printErr: (line) => errors.push(line),
      onExit: (status) => resolve({ status, lines }),
      onAbort: (what) => reject(new Error(`kernel_timings ${args.join(' ')}: ${what}`)),
    }).then((module) => module.callMain(args), reject);
  });
}

async function runTimings(result) {
  const list = await runMain(['--list'], result.errors);
  if (list.status !== 0) throw new Error('kernel_timings --list failed');
  for (const name of list.lines) {
    const run = await runMain(['--min-ms', params.get('min-ms') || '1000', '--only', name], result.errors);
    if (run.status !== 0) result.errors.push(`${name}: exit code ${run.status}`);
    for (const line of run.lines) {
      result.timings.push(line);
      showLine(line);
    }
  }
}

measureAndReport({ timings: [] }, runTimings);
