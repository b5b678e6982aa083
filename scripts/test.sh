#!/usr/bin/env bash
# Builds everything and runs every test: once in the normal build, once more
# under AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-deps.sh"
jobs=$(nproc)
# The window scenarios need a display: give them a virtual one when there is none.
run_ctest() {
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
        xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$1" -j "$jobs"
    else
        ctest --preset "$1" -j "$jobs"
    fi
}
for preset in dev asan; do
    echo "=== build: $preset"
    cmake --preset "$preset" > /dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "=== tests: $preset"
    run_ctest "$preset"
done
