#!/usr/bin/env bash
# Builds the suite for speed and times the exact solvers beside the GLPK
# subtour loop (bench/glpk/), side by side in one run: bbtsp with the
# 1-tree bound, with the default bound up to 30 nodes, and the loop, on
# the bundled symmetric examples and random problems of 50, 75 and 100
# nodes. Prints a Markdown table; exit code 1 when a cost is wrong.
#   BBTSP=path   another bbtsp binary to measure (default: the one built)
#   CAP=seconds  the most a command may run (60); RUNS=n timed runs each
# Arguments, if any, name the instances to run (burma14 rand50 ...).
set -euo pipefail
# BBTSP as the caller named it, before the folder changes.
bbtsp=${BBTSP:+$(realpath -- "$BBTSP")}
cd "$(dirname "$0")/.."

bash scripts/setup.sh >&2
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTSP_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target bbtsp scatter tspconv >&2
exec /usr/bin/python3 bench/glpk/side_by_side.py --bin build/release/bin \
  ${bbtsp:+--bbtsp "$bbtsp"} --cap "${CAP:-60}" ${RUNS:+--runs "$RUNS"} -- "$@"
