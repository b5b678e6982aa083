#!/usr/bin/env bash
# Builds the "bench" preset (Release) and runs every bench/*_bench.cpp
# target, each printing its table: scripts/bench.sh [BENCHMARK OPTIONS]
# (for example --benchmark_filter=640x480). BUILD is build/bench, or
# VOD_BENCH_BUILD_DIR when set.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=${VOD_BENCH_BUILD_DIR:-$top/build/bench}
cmake --preset bench -B "$build" > /dev/null
targets=()
for source in bench/*_bench.cpp; do
    [ -e "$source" ] || continue
    targets+=("$(basename "$source" .cpp)")
done
if [ ${#targets[@]} -eq 0 ]; then
    echo "no benchmarks in bench/"
    exit 0
fi
cmake --build "$build" --target "${targets[@]}"
for target in "${targets[@]}"; do
    echo
    echo "=== $target"
    "$build/$target" "$@"
done
