#!/usr/bin/env bash
# Packs the build with its CPack configuration, extracts the package and
# runs a program from the extracted tree; checks that the viewer takes the
# command `display` only through the alternatives system.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null || fail "cpack"
deb=$(ls "$out"/tsp-suite_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libncursesw*) ;; *) fail "Depends lacks the shared libraries: $depends" ;; esac
[ "$(dpkg-deb -f "$deb" Recommends)" = gnuplot-nox ] || fail "the package does not recommend gnuplot-nox"
dpkg-deb -x "$deb" "$out/root"
dpkg-deb -e "$deb" "$out/control"
root=$out/root/usr
[ "$("$root/bin/opt3" --version)" = "opt3 (tsp-suite) $TSP_SUITE_VERSION" ] || fail "opt3 --version"
[ -f "$root/share/man/man1/opt3.1.gz" ] || fail "manual not packed"
gzip -t "$root/share/man/man1/opt3.1.gz" || fail "manual not compressed"

# /usr/bin/display is ImageMagick's alternative link, never a file of ours.
[ ! -e "$root/bin/display" ] && [ ! -L "$root/bin/display" ] || fail "the package holds /usr/bin/display"
[ "$(readlink "$root/bin/tsp-display")" = ../lib/tsp-suite/display ] || fail "tsp-display link"
[ "$("$root/bin/tsp-display" --version)" = "tsp-display (tsp-suite) $TSP_SUITE_VERSION" ] || fail "tsp-display --version"
help=$("$root/bin/tsp-display" --help)
[ "$(head -1 <<<"$help")" = "USE:  tsp-display file" ] || fail "tsp-display --help: $(head -1 <<<"$help")"
grep -q "See tsp-display(1) and tsp-suite(5)." <<<"$help" || fail "tsp-display --help names another manual"
# Through the alternative the command is display, and its usage says so.
[ "$("$root/lib/tsp-suite/display" --help | head -1)" = "USE:  display file" ] || fail "display --help"
gzip -t "$root/share/man/man1/tsp-display.1.gz" || fail "the viewer's manual"
[ "$(zcat "$root/share/man/man1/tsp-display.1.gz" | grep -m1 '^\.Nm ')" = ".Nm tsp-display" ] || fail "the viewer's manual is not named tsp-display"
# Every page sends the reader to the viewer's installed page, never to display(1).
for page in "$root"/share/man/man*/*.gz; do
  ! zcat "$page" | grep -q '^\.Xr display ' || fail "$(basename "$page") refers to display(1)"
done
zcat "$root/share/man/man1/opt3.1.gz" | grep -q '^\.Xr tsp-display 1' || fail "opt3(1) does not refer to tsp-display(1)"
doc=$root/share/doc/tsp-suite
grep -q '^# TSP suite' "$doc/README.md" || fail "no README in $doc"
grep -q '^Upstream-Name: tsp-suite' "$doc/copyright" || fail "no copyright in $doc"
zcat "$doc/changelog.gz" | head -1 | grep -q "^tsp-suite ($TSP_SUITE_VERSION)" || fail "no changelog.gz in $doc"
for script in postinst prerm; do
  [ -x "$out/control/$script" ] || fail "no $script"
  sh -n "$out/control/$script" || fail "$script does not parse"
done
# What postinst registers exists in the package.
grep -q 'update-alternatives --install /usr/bin/display display /usr/lib/tsp-suite/display' "$out/control/postinst" ||
  fail "postinst does not register the alternative"
grep -q 'update-alternatives --remove display /usr/lib/tsp-suite/display' "$out/control/prerm" ||
  fail "prerm does not unregister the alternative"
echo "package works: $(basename "$deb"), Depends: $depends"
