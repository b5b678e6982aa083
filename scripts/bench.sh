#!/usr/bin/env bash
# Builds the "bench" preset (Release) and runs the benchmarks.
#
#   scripts/bench.sh --pictures DIR [--deep-start]
#       the picture loader on every .pcx file in DIR, beside SDL2_image,
#       Pillow and memcpy, and nothing else; with --deep-start, then the
#       deep start of the 1 GB report through the designer
#   scripts/bench.sh --deep-start
#       the deep start alone
#   scripts/bench.sh [BENCHMARK OPTIONS]
#       the picture loader on pictures made with netpbm as authors' pictures
#       look (bench/make_pictures.sh; made once into BUILD/pictures), then
#       every other bench/*_bench.cpp target with the options given (for
#       example --benchmark_filter=1GB), then the deep start, and the
#       published page's budget (bench/web_budget.py) and the designer's
#       page's (bench/designer_budget.py)
#
# The deep start (bench/deep_start.sh) runs the designer itself on a script
# that views the 1 GB report at line 1 and at its middle line, and prints
# "deep_start bytes=X ms=X mb_per_s=X wc_mb_per_s=X".
#
# BUILD is build/bench, or VOD_BENCH_BUILD_DIR when set. The report bench
# writes its reports (1 MB and 1 GB) into VOD_BENCH_DIR or the system's
# temporary folder and removes them at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=${VOD_BENCH_BUILD_DIR:-$top/build/bench}
pictures=
deep_start=
options=()
while [ $# -gt 0 ]; do
    case "$1" in
        --pictures)
            pictures=${2:?--pictures needs a folder}
            shift 2
            ;;
        --deep-start)
            deep_start=1
            shift
            ;;
        *)
            options+=("$1")
            shift
            ;;
    esac
done
cmake --preset bench -B "$build" > /dev/null

run_deep_start() {
    echo
    echo "=== deep start through the designer"
    "$top/bench/deep_start.sh" "$build"
}

if [ -n "$pictures" ]; then
    targets=(pcx_bench)
    [ -z "$deep_start" ] || targets+=(report_bench vod kvtool)
    cmake --build "$build" --target "${targets[@]}"
    echo "=== pcx_bench: $pictures"
    uptime
    "$build/pcx_bench" --pictures "$pictures"
    [ -z "$deep_start" ] || run_deep_start
    uptime
    exit 0
fi

if [ -n "$deep_start" ]; then
    cmake --build "$build" --target report_bench vod kvtool
    run_deep_start
    exit 0
fi

targets=()
for source in bench/*_bench.cpp; do
    [ -e "$source" ] || continue
    targets+=("$(basename "$source" .cpp)")
done
cmake --build "$build" --target "${targets[@]}" vod kvtool
made="$build/pictures"
if [ ! -e "$made/grain_4000x3000.pcx" ]; then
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
    elif [ "$target" = report_bench ]; then
        # The deep start after it reads the same 1 GB report, and removes it.
        VOD_BENCH_KEEP=1 "$build/$target" ${options[@]+"${options[@]}"}
    else
        "$build/$target" ${options[@]+"${options[@]}"}
    fi
done
run_deep_start
# The published page's budget, in headless Chromium, where the player for
# the browser was built (emscripten installed).
if [ -f "$build/vod-player.js" ] && [ -x /usr/bin/python3 ]; then
    echo
    echo "=== web_budget"
    /usr/bin/python3 "$top/bench/web_budget.py" "$build"
    echo "=== web_big"
    /usr/bin/python3 "$top/bench/web_big.py" "$build"
fi
# The designer's page: its size, first frame, steps and memory.
if [ -f "$build/designer-site/index.html" ] && [ -x /usr/bin/python3 ]; then
    echo
    echo "=== designer_budget"
    /usr/bin/python3 "$top/bench/designer_budget.py" "$build"
fi
