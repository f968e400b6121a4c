#!/usr/bin/env bash
# The suite in a web page.
#   bash scripts/web.sh              builds the programs with Emscripten into build/web/
#   bash scripts/web.sh serve [PORT] builds, then serves build/web/ on 127.0.0.1
#                                    (PORT 8025 unless given; 0 picks a free one)
#   bash scripts/web.sh bench ...    the speed in the page (scripts/web-bench.sh)
# build/web/ is a static site: copy the folder to any web host.
set -euo pipefail
cd "$(dirname "$0")/.."

command=${1:-build}
case "$command" in
  build | serve) ;;
  bench)
    shift
    exec bash scripts/web-bench.sh "$@"
    ;;
  *)
    echo "usage: bash scripts/web.sh [build | serve [PORT] | bench ...]" >&2
    exit 2
    ;;
esac

bash scripts/setup.sh
# Debian's emscripten finds its acorn module only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web-cmake -j "${TSP_JOBS:-6}"

out=build/web
rm -rf "$out"
mkdir -p "$out/runtime" "$out/examples"
for program in opt3 opt2 bbtsp enumerat display scatter tspconv; do
  cp "build/web-cmake/bin/$program.js" "build/web-cmake/bin/$program.wasm" "$out/"
done
cp web/runtime/*.js web/runtime/*.html "$out/runtime/"
if [ -f web/site/install.sh ]; then
  # The site's pages and the bundled examples.
  bash web/site/install.sh "$out"
else
  # The bundled examples and their names, for a page that copies them into
  # the shared folder.
  find examples -maxdepth 1 -type f -exec cp {} "$out/examples/" \;
  (cd examples && find . -maxdepth 1 -type f -printf '%f\n' | sort) |
    /usr/bin/python3 -c 'import json, sys; print(json.dumps([l.strip() for l in sys.stdin if l.strip()]))' \
    >"$out/examples/index.json"
fi
echo "web: the page is in $out/"

if [ "$command" = serve ]; then
  port=${2:-8025}
  exec /usr/bin/python3 scripts/web_serve.py "$out" "$port"
fi
