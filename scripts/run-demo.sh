#!/usr/bin/env bash
# Builds the designer and its sibling programs (the generator, kvtool and the
# two print programs, which "Generate Application" and "Print Hierarchy
# Info." run) and starts the designer in a window on the demo application.
# It installs only what the demo needs; the test command installs the rest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" demo
cmake --preset release -S "$top" > /dev/null
cmake --build "$top/build/release" --target vod kvtool vevev ordtable dumplist make_demo
demo="$top/build/demo"
mkdir -p "$demo"
# A demo made before may hold the author's changes: it is kept (make_demo
# --force "$demo" writes it anew).
if ! ls -A "$demo" | grep -qixE 'demo\.kv[vh]'; then
    "$top/build/release/make_demo" "$demo"
fi
cd "$demo"
exec "$top/build/release/vod" "$@"
