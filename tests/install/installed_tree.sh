#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the programs from
# there, on files made by the installed programs and on an installed example.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "FAIL: $*"; exit 1; }

for p in opt3 opt2 bbtsp enumerat tsp-display scatter tspconv; do
  [ -x "$prefix/bin/$p" ] || fail "$p not installed in bin"
  [ -f "$prefix/share/man/man1/$p.1" ] || fail "$p.1 not installed"
done
# ImageMagick's viewer keeps its name unless the user asks for the link.
[ ! -e "$prefix/bin/display" ] && [ ! -L "$prefix/bin/display" ] || fail "bin/display installed unasked"
linked=$(mktemp -d)
cmake -DTSP_INSTALL_DISPLAY_LINK=ON -DCMAKE_INSTALL_PREFIX="$linked" -P "$build/cmake_install.cmake" >/dev/null
[ "$(readlink "$linked/bin/display")" = tsp-display ] || fail "TSP_INSTALL_DISPLAY_LINK gives no display link"
rm -rf "$linked"
for doc in README.md copyright changelog; do
  [ -s "$prefix/share/doc/tsp-suite/$doc" ] || fail "share/doc/tsp-suite/$doc not installed"
done
[ -f "$prefix/share/man/man5/tsp-suite.5" ] || fail "tsp-suite.5 not installed"
[ -f "$prefix/share/tsp-suite/examples/eil51.dis" ] || fail "examples not installed"
[ -f "$prefix/share/tsp-suite/examples/tsplib/eil51.tsp" ] || fail "TSPLIB examples not installed"

[ "$("$prefix/bin/opt3" --version)" = "opt3 (tsp-suite) $TSP_SUITE_VERSION" ] || fail "opt3 --version"

cd "$work"
B=$prefix/bin
"$B/scatter" --seed 5 tiny 7 100 >/dev/null
"$B/tspconv" xy tiny >/dev/null
printf '\n' | "$B/enumerat" tiny tiny tiny >/dev/null
grep -q "count = 720" tiny.lst || fail "enumerat on the installed programs' problem"
cp "$prefix/share/tsp-suite/examples/burma14.dis" .
printf '\n' | "$B/bbtsp" b.lst b.sol burma14.dis >/dev/null
grep -q "3323" b.lst || fail "bbtsp on the installed burma14 example"
"$B/tsp-display" --png tiny >/dev/null
[ -f tiny.1.png ] || fail "tsp-display --png"
"$B/tsp-display" --help | head -1 | grep -qx "USE:  tsp-display file" || fail "tsp-display --help names another command"
echo "installed tree works"
