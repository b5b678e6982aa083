#!/usr/bin/env bash
# Builds everything and runs every test: once in the normal build, once more
# under AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors.
# The sweeps and the crash tests (label "sweep") run once, in the sanitizer
# build, where a run that goes wrong in memory shows.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-deps.sh"
jobs=$(nproc)
echo "=== format"
"$top/scripts/format-check.sh"
# The window scenarios need a display: give them a virtual one when there is none.
run_ctest() {
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
        xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$@" -j "$jobs"
    else
        ctest --preset "$@" -j "$jobs"
    fi
}
build_and_test() {
    echo "=== build: $1"
    cmake --preset "$1" > /dev/null
    cmake --build --preset "$1" -j "$jobs"
    echo "=== tests: $1"
    run_ctest "$@"
}
build_and_test dev -LE sweep
# The fuzz targets, briefly: a few seconds each, from the corpus kept in
# build/fuzz (scripts/fuzz.sh SECONDS runs them longer).
echo "=== fuzzing"
"$top/scripts/fuzz.sh" "${VOD_FUZZ_SECONDS:-15}"
build_and_test asan
