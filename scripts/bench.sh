#!/usr/bin/env bash
# Builds the suite for speed and runs every benchmark: each fast kernel
# beside its plain reference in the same run, the ratios printed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTSP_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
for bench in build/release/bin/*_bench; do
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
