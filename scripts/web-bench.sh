#!/usr/bin/env bash
# The speed in the web page (bash scripts/web.sh bench [--rounds N] [--min-ms MS]):
# the kernels' timings in headless chromium beside the native ones, in one
# run (the 3-OPT descent at 100 nodes within 2.5x of native, bbtsp's search
# within 4x, the same checksums), how late keys typed during long work
# reach a real program in its page (within 100 ms), and each program's wasm
# and JS size (under 800 KB). Exits 1 when a goal is missed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTSP_TESTS=OFF -DTSP_BENCH=ON >/dev/null
cmake --build build/release -j "${TSP_JOBS:-6}" --target kernel_timings bbtsp opt3 enumerat

# The site, then the benchmark's pages beside it (the web build makes
# kernel_timings with the programs' flags).
bash scripts/web.sh
# Debian's emscripten finds its acorn module only here (its link step).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# The kernels' checks as the page runs them, before they are timed.
cmake --build build/web-cmake -j "${TSP_JOBS:-6}" --target kernels_wasm_tests
ctest --test-dir build/web-cmake --output-on-failure
mkdir -p build/web/bench
cp build/web-cmake/bin/kernel_timings.js build/web-cmake/bin/kernel_timings.wasm \
  bench/web/*.html bench/web/*.js build/web/bench/

/usr/bin/python3 bench/web/page_bench.py --root build/web --native build/release/bin/kernel_timings \
  --programs build/release/bin --examples examples "$@"
