// What the benchmark's pages share: running a page's measurement and
// handing its results to scripts/web-bench.sh.

export const params = new URLSearchParams(location.search);

// Runs measure(result) and shows how it went in #state; then, with
// ?report=PATH, posts the result to PATH as JSON. Only back to the page's
// own server, whatever the link says.
export async function measureAndReport(result, measure) {
  const state = document.getElementById('state');
  result.userAgent = navigator.userAgent;
  result.errors = [];
  try {
    await measure(result, state);
    state.textContent = result.errors.length ? 'Finished with errors.' : 'Finished.';
  } catch (e) {
    result.errors.push(String(e && e.stack ? e.stack : e));
    state.textContent = 'Failed: ' + e;
  }
  const report = params.get('report') && new URL(params.get('report'), location.href);
  if (report && report.origin === location.origin) {
    await fetch(report, { method: 'POST', body: JSON.stringify(result) });
  }
}
