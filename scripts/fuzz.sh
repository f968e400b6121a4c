#!/usr/bin/env bash
# Builds the fuzz targets of the file readers with clang, libFuzzer,
# AddressSanitizer and UBSan in build/fuzz, and runs each one for SECONDS
# (default 60) from its seeds: tests/fuzz/seeds and the bundled examples.
# The corpus grows in build/fuzz/corpus; an input that fails a target is
# kept in build/fuzz/findings and makes the script fail. Once mended, it
# goes to tests/fuzz/regressions/TARGET/, which the unit tests read.
# Usage: bash scripts/fuzz.sh [SECONDS]   (TSP_JOBS: targets run at once)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
jobs=${TSP_JOBS:-$(nproc)}
bash scripts/setup.sh
# The programs are built too, instrumented, so the fuzz configuration keeps
# building the whole suite; the tests and benchmarks are left out.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSP_FUZZ=ON \
  -DTSP_TESTS=OFF -DTSP_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs"

out=build/fuzz
mkdir -p "$out/corpus" "$out/findings" "$out/logs" "$out/seeds"

# Seeds from the examples: the matrices, the xy files, and the published
# optimal tours written as solutions-file lines (the first byte of a tours
# input chooses the node count: n - 1).
rm -rf "$out/seeds" && mkdir -p "$out/seeds/matrix" "$out/seeds/xy" "$out/seeds/tours" "$out/seeds/tsplib"
cp examples/tsplib/*.tsp examples/tsplib/*.atsp examples/tsplib/*.tour tests/fuzz/seeds/tsplib/* "$out/seeds/tsplib/"
cp tests/fuzz/seeds/matrix/* examples/*.dis "$out/seeds/matrix/"
cp tests/fuzz/seeds/xy/* examples/*.xy "$out/seeds/xy/"
cp tests/fuzz/seeds/tours/* "$out/seeds/tours/"
python3 - "$out/seeds/tours" examples/tsplib/*.opt.tour <<'PY'
import os, sys
for path in sys.argv[2:]:
    words = open(path).read().split()
    nodes = [int(w) for w in words[words.index("TOUR_SECTION") + 1:] if w.lstrip("-").isdigit()]
    nodes = nodes[:nodes.index(-1)] if -1 in nodes else nodes
    if 1 <= len(nodes) <= 200:
        line = "".join(f" {v:2d}" for v in nodes) + "\r\n"
        name = os.path.basename(path).replace(".opt.tour", ".sol")
        with open(os.path.join(sys.argv[1], name), "wb") as f:
            f.write(bytes([len(nodes) - 1]) + line.encode())
PY

declare -A seeds=(
  [fuzz_matrix_workbench]=matrix [fuzz_matrix_bbtsp]=matrix [fuzz_matrix_enumerat]=matrix
  [fuzz_xy_workbench]=xy [fuzz_xy_display]=xy
  [fuzz_tours_checked]=tours [fuzz_tours_stream]=tours [fuzz_tsplib]=tsplib [fuzz_bbtsp_search]=matrix
)
targets=(fuzz_matrix_workbench fuzz_matrix_bbtsp fuzz_matrix_enumerat fuzz_xy_workbench fuzz_xy_display
         fuzz_tours_checked fuzz_tours_stream fuzz_tsplib fuzz_bbtsp_search)

# Every TSPLIB keyword and section fits in 4 KB; longer inputs (the seeds
# reach 19 KB) only repeat the same loops at half the rate. The other
# targets keep libFuzzer's choice, the largest seed.
declare -A max_len=([fuzz_tsplib]=4096)

# Every target gets the edge values of numbers; the TSPLIB one its
# keywords as well (libFuzzer takes one dictionary per run).
cp tests/fuzz/dictionaries/numbers.dict "$out/numbers.dict"
cat tests/fuzz/dictionaries/numbers.dict tests/fuzz/dictionaries/tsplib.dict >"$out/tsplib.dict"
declare -A dict=([fuzz_tsplib]=tsplib)

run_target() {
  local t=$1
  mkdir -p "$out/corpus/$t"
  local dirs=("$out/corpus/$t" "$out/seeds/${seeds[$t]}")
  [ -d "tests/fuzz/regressions/$t" ] && dirs+=("tests/fuzz/regressions/$t")
  "$out/bin/$t" "${dirs[@]}" -max_total_time="$seconds" -timeout=10 -max_len="${max_len[$t]:-0}" \
    -dict="$out/${dict[$t]:-numbers}.dict" \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/findings/$t-" >"$out/logs/$t.log" 2>&1
}

pids=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$t" &
  pids+=("$!")
done
failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
done

printf '%-24s %12s %10s %8s %8s\n' target executions exec/s cov corpus
for t in "${targets[@]}"; do
  log="$out/logs/$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  corpus=$(find "$out/corpus/$t" -type f | wc -l)
  printf '%-24s %12s %10s %8s %8s\n' "$t" "${execs:-?}" "${rate:-?}" "${cov:-?}" "$corpus"
  if grep -q -E '^(==[0-9]+==ERROR|SUMMARY: |.*runtime error:)' "$log"; then
    echo "fuzz: $t found a fault; see $log and $out/findings/"
    failed=1
  fi
done
exit "$failed"
