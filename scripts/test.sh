#!/usr/bin/env bash
# Sets up, builds the suite with AddressSanitizer and UBSan, and runs every
# test (unit tests and the end-to-end tests in a pseudo-terminal and Xvfb);
# the benchmarks are built too, so they keep building, but not run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DTSP_SANITIZE=ON -DTSP_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"
