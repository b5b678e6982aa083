#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format makes of it
# (.clang-format at the top), or includes a header by a path that climbs
# out of its folder (`#include "../`): a header is named from its layer's
# include root. `scripts/format-check.sh --fix` rewrites the formatting.
# The page's scripts (web/*.js) must parse: node --check, which --fix
# cannot mend.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.hpp')
mapfile -t scripts < <(git ls-files -co --exclude-standard -- 'web/*.js')
for script in "${scripts[@]}"; do
    node --check "$script" || { echo "format: $script does not parse" >&2; exit 1; }
done
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
clang-format --dry-run --Werror "${files[@]}"
if grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./' "${files[@]}"; then
    echo "format: an include climbs out of its folder (name the header from its include root)" >&2
    exit 1
fi
echo "format: ${#files[@]} files as clang-format has them, ${#scripts[@]} page scripts parse"
