#!/usr/bin/env bash
# Builds the designer and starts it in a window on the demo application.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cmake --preset dev -S "$top" > /dev/null
cmake --build "$top/build/dev" --target vod make_demo
demo="$top/build/demo"
mkdir -p "$demo"
"$top/build/dev/make_demo" "$demo"
cd "$demo"
exec "$top/build/dev/vod" "$@"
