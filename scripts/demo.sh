#!/usr/bin/env bash
# Sets up, builds the suite and runs opt3 on a bundled example (eil51, 51
# towns) in out/demo, after a short guide to what happens and the keys.
# TSP_DEMO_BIN (programs already built there: nothing is set up or built)
# and TSP_DEMO_DIR (the folder to run in) let a test run the guide alone.
set -euo pipefail
cd "$(dirname "$0")/.."

bin=${TSP_DEMO_BIN:-}
if [ -z "$bin" ]; then
  bash scripts/setup.sh
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTSP_TESTS=OFF >/dev/null
  cmake --build build/release -j "$(nproc)"
  bin=$PWD/build/release/bin
fi
demo=${TSP_DEMO_DIR:-out/demo}

mkdir -p "$demo"
cp examples/eil51.dis examples/eil51.xy "$demo"/
cd "$demo"
# opt3 takes its start tours from a solutions file that exists: a fresh
# one makes every run random, as the guide says.
if [ -f eil51.sol ]; then
  mv -f eil51.sol eil51.previous.sol
fi
if [ ! -x "$bin/opt3" ]; then
  echo "demo: opt3 is not built yet; everything else is in $bin"
  exit 0
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  where="in a window."
else
  where="in the terminal itself, in braille characters
(there is no display)."
fi
cat <<GUIDE

opt3 on eil51, 51 towns: each run takes a random tour and improves it
3-OPT move by move until no move gains.
The picture is drawn $where

It starts in step mode: after run 1 it waits for you.

  SPACE     the next run, then wait again: the safe way to watch
  a letter  continuous runs, one after the other (any letter); on a
            small problem nearly every run ties the best, and each tie
            is logged: the files grow by megabytes a second
  G         switch between the picture and the TOP TEN board
  ESC       stop after the current run; the report goes to eil51.lst
            and the tours to eil51.sol, in the folder
            $PWD
  any key   at "B Y E", the end: opt3 is done (closing the window ends
            it too)

Each start of this guide begins a fresh eil51.sol, so the runs are
random; the last one's tours are kept in eil51.previous.sol.

GUIDE
if [ -t 0 ]; then
  read -r -p "Press Enter to start. " _
fi
exec "$bin/opt3" eil51.lst eil51.sol eil51.dis eil51.xy
