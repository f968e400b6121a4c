#!/usr/bin/env bash
# Sets up, builds the suite and runs opt3 on a bundled example (eil51, 51
# towns) in out/demo: watch the runs, press a letter for continuous runs, G
# for the TOP TEN board, ESC to stop.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTSP_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

mkdir -p out/demo
cp examples/eil51.dis examples/eil51.xy out/demo/
cd out/demo
if [ ! -x ../../build/release/bin/opt3 ]; then
  echo "demo: opt3 is not built yet; everything else is in build/release/bin"
  exit 0
fi
exec ../../build/release/bin/opt3 eil51.lst eil51.sol eil51.dis eil51.xy
