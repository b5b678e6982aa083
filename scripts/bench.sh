#!/usr/bin/env bash
# Builds the "bench" preset (Release) and runs the benchmarks.
#
#   scripts/bench.sh --pictures DIR
#       the picture loader on every .pcx file in DIR, beside SDL2_image,
#       Pillow and memcpy, and nothing else
#   scripts/bench.sh [BENCHMARK OPTIONS]
#       the picture loader on pictures made with netpbm as authors' pictures
#       look (bench/make_pictures.sh; made once into BUILD/pictures), then
#       every other bench/*_bench.cpp target with the options given (for
#       example --benchmark_filter=1GB), and the published page's budget
#       (bench/web_budget.py)
#
# BUILD is build/bench, or VOD_BENCH_BUILD_DIR when set. The report bench
# writes its reports (1 MB and 1 GB) into VOD_BENCH_DIR or the system's
# temporary folder and removes them at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=${VOD_BENCH_BUILD_DIR:-$top/build/bench}
pictures=
options=()
while [ $# -gt 0 ]; do
    case "$1" in
        --pictures)
            pictures=${2:?--pictures needs a folder}
            shift 2
            ;;
        *)
            options+=("$1")
            shift
            ;;
    esac
done
cmake --preset bench -B "$build" > /dev/null

if [ -n "$pictures" ]; then
    cmake --build "$build" --target pcx_bench
    echo "=== pcx_bench: $pictures"
    "$build/pcx_bench" --pictures "$pictures"
    exit 0
fi

targets=()
for source in bench/*_bench.cpp; do
    [ -e "$source" ] || continue
    targets+=("$(basename "$source" .cpp)")
done
cmake --build "$build" --target "${targets[@]}"
made="$build/pictures"
if [ ! -e "$made/photo_4000x3000.pcx" ]; then
    echo "making the pictures in $made (a few minutes, once)"
    "$top/bench/make_pictures.sh" "$made.new"
    rm -rf "$made"
    mv "$made.new" "$made"
fi
for target in "${targets[@]}"; do
    echo
    echo "=== $target"
    if [ "$target" = pcx_bench ]; then
        "$build/pcx_bench" --pictures "$made"
    else
        "$build/$target" ${options[@]+"${options[@]}"}
    fi
done
# The published page's budget, in headless Chromium, where the player for
# the browser was built (emscripten installed).
if [ -f "$build/vod-player.js" ] && [ -x /usr/bin/python3 ]; then
    echo
    echo "=== web_budget"
    /usr/bin/python3 "$top/bench/web_budget.py" "$build"
fi
