#!/usr/bin/env bash
# Builds the suite for speed and runs every benchmark: each fast kernel
# beside its plain reference in the same run, the ratios printed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTSP_TESTS=OFF -DTSP_BENCH=ON >/dev/null
cmake --build build/release -j "$(nproc)"
# The scan benchmarks take the least time of five repetitions, the one the
# machine's other work disturbed least, run in random order so that a slow
# spell of the machine falls on different benchmarks each time.
for bench in build/release/bin/*_bench; do
  echo "== $(basename "$bench")"
  repeat=()
  [ "$(basename "$bench")" = workbench_scan_bench ] &&
    repeat=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true)
  "$bench" "${repeat[@]}" "$@"
done

# Whole runs of bbtsp on bundled examples. The list and solutions files
# go before every run, so each one starts from the tour 1..n.
echo "== bbtsp whole program (hyperfine)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/br17.dis "$work/br17.dis"
cp examples/ulysses22.dis "$work/u22.dis"
cp examples/fri26.dis "$work/fri26.dis"
bbtsp="$PWD/build/release/bin/bbtsp"
(
  cd "$work"
  for name in br17 u22 fri26; do
    hyperfine --warmup 1 --runs 10 --prepare "rm -f $name.lst $name.sol" \
      --command-name "bbtsp $name" "$bbtsp $name.lst $name.sol $name.dis"
  done
)

# Whole batch runs of opt3 and opt2 on kroA100 and on the same problem in
# wider units: every entry times 240 (up to 996000) and times 517465 (up
# to 2147479750, just under 2^31). Scaling keeps every choice, so the three
# make the same runs and only the width of the entries differs.
echo "== opt3 and opt2 batch runs, kroA100 in 16 bits and scaled (hyperfine)"
repo=$PWD
(
  cd "$work"
  for factor in 1 240 517465; do
    awk -v f="$factor" 'NR <= 2 { print; next } { for (i = 1; i <= NF; i++) $i = sprintf("%.0f", $i * f); print }' \
      "$repo/examples/kroA100.dis" > "kro$factor.dis"
    cp "$repo/examples/kroA100.xy" "kro$factor.xy"
  done
  for program in opt3:300 opt2:3000; do
    name=${program%%:*} runs=${program##*:}
    args=()
    for factor in 1 240 517465; do
      args+=(--command-name "$name kroA100 x $factor"
        "$repo/build/release/bin/$name --runs $runs --seed 1 --threads 1 k$factor.lst k$factor.sol kro$factor.dis kro$factor.xy")
    done
    hyperfine --warmup 1 --runs 10 --prepare "rm -f k1.lst k1.sol k240.lst k240.sol k517465.lst k517465.sol" "${args[@]}"
  done
)
