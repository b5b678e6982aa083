#!/usr/bin/env bash
# Prints the include graph of src/ by layer: "from -> to (count)", one line
# an edge. Layers: os, formats, driver, driver/script, driver/sdl,
# driver/web, screen, display, context, the work areas (viewer, items,
# hierarchy, player, generation), toolkit (the shared tools on an
# application's files), kvtool, vevev, shell, main.
set -euo pipefail
cd "$(dirname "$0")/../src"
layer_of() {
    case "$1" in
        driver/script/*) echo driver/script ;;
        driver/sdl/*) echo driver/sdl ;;
        driver/web/*) echo driver/web ;;
        */*) echo "${1%%/*}" ;;
        *) echo main ;;
    esac
}
grep -rHo '^#include "[^"]*"' --include='*.cpp' --include='*.hpp' . | sed 's#^\./##' |
while IFS=: read -r file inc; do
    target=${inc#\#include \"}; target=${target%\"}
    from=$(layer_of "$file"); to=$(layer_of "$target")
    [ "$from" = "$to" ] || echo "$from -> $to"
done | sort | uniq -c | awk '{printf "%-16s -> %-14s (%d)\n", $2, $4, $1}'
