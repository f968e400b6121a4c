#!/usr/bin/env bash
# Copies the site's pages into a built web folder (scripts/web.sh calls it
# with build/web), with the bundled examples and their list, which the
# file panel copies into the shared folder at the first visit.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dest=${1:?usage: install.sh WEB_FOLDER}
mkdir -p "$dest/examples"
dest=$(cd "$dest" && pwd)
cp "$here"/*.html "$here"/*.css "$here"/*.js "$dest/"
cd "$here/../../examples"
names=(*.dis *.xy)
cp "${names[@]}" "$dest/examples/"
printf '%s\n' "${names[@]}" | /usr/bin/python3 -c 'import json, sys; print(json.dumps(sys.stdin.read().split()))' > "$dest/examples/index.json"
