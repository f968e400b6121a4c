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
dpkg-deb -x "$deb" "$out/root"
dpkg-deb -e "$deb" "$out/control"
root=$out/root/usr
[ "$("$root/bin/opt3" --version)" = "opt3 (tsp-suite) $TSP_SUITE_VERSION" ] || fail "opt3 --version"
[ -f "$root/share/man/man1/opt3.1.gz" ] || fail "manual not packed"
gzip -t "$root/share/man/man1/opt3.1.gz" || fail "manual not compressed"

# /usr/bin/display is ImageMagick's alternative link, never a file of ours.
[ ! -e "$root/bin/display" ] && [ ! -L "$root/bin/display" ] || fail "the package holds /usr/bin/display"
[ "$(readlink "$root/bin/tsp-display")" = ../lib/tsp-suite/display ] || fail "tsp-display link"
[ "$("$root/bin/tsp-display" --version)" = "display (tsp-suite) $TSP_SUITE_VERSION" ] || fail "tsp-display --version"
gzip -t "$root/share/man/man1/tsp-display.1.gz" || fail "the viewer's manual"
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
