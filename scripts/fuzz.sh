#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer and AddressSanitizer) and runs
# each fuzz/*_fuzz.cpp target for a fixed time: scripts/fuzz.sh [SECONDS]
# (default 60 a target). Each target keeps its corpus in BUILD/corpus, so
# later runs go on from what earlier ones found. Exits non-zero when a
# target finds a crash; the input that crashed is left in BUILD.
# BUILD is build/fuzz, or VOD_FUZZ_BUILD_DIR when set.
set -euo pipefail
seconds=${1:-60}
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=${VOD_FUZZ_BUILD_DIR:-$top/build/fuzz}
cmake --preset fuzz -B "$build" > /dev/null
targets=()
for source in fuzz/*_fuzz.cpp; do
    [ -e "$source" ] || continue
    targets+=("$(basename "$source" .cpp)")
done
if [ ${#targets[@]} -eq 0 ]; then
    echo "no fuzz targets in fuzz/"
    exit 0
fi
cmake --build "$build" --target "${targets[@]}" pcx_tool make_demo kvtool
failed=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    # The picture loader starts from a few well-formed and odd pictures.
    if [[ "$target" == pcx_*fuzz ]] && [ -z "$(ls -A "$corpus")" ]; then
        "$build/pcx_tool" "$corpus/bands.pcx" 40 12 bands
        "$build/pcx_tool" "$corpus/pad.pcx" 37 9 random:3 --pad-ones
        "$build/pcx_tool" "$corpus/solid.pcx" 640 20 solid:9
        "$build/pcx_tool" "$corpus/one_plane.pcx" 20 6 checker --planes 1
        "$build/pcx_tool" "$corpus/odd_line.pcx" 20 6 rows --bytes-per-line 3
    fi
    # The script reader starts from a script that uses every command.
    if [ "$target" = script_fuzz ] && [ -z "$(ls -A "$corpus")" ]; then
        printf '%s\n' '# every command' 'type DEMO' 'key Tab' 'key Left 3' 'key 0x0d:0x1c' \
            'click 10 20' 'click-cell 5 6' 'click-text  Escape ' 'expect Main Menu' \
            'expect-at 58 70  Escape ' 'expect-not Unable' 'screen s.txt' 'snapshot s.png' \
            'crash' > "$corpus/every_command.vod"
    fi
    # The text form starts from the demo's; the import from small pictures.
    if [ "$target" = kvtool_text_fuzz ] && [ -z "$(ls -A "$corpus")" ]; then
        "$build/make_demo" --force "$build/demo" > /dev/null
        "$build/kvtool" dump --output "$corpus/demo.txt" "$build/demo/DEMO"
    fi
    if [ "$target" = kvtool_import_fuzz ] && [ -z "$(ls -A "$corpus")" ] &&
            command -v convert > /dev/null; then
        for format in png jpg gif bmp; do
            convert -seed 1 -size 12x9 plasma:fractal "$corpus/small.$format"
        done
    fi
    echo "=== $target: ${seconds}s"
    if ! (cd "$build" && "./$target" -max_total_time="$seconds" -print_final_stats=1 \
            "$corpus" 2>&1 | tail -n 20); then
        failed+=("$target")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found failures in: ${failed[*]}"
    exit 1
fi
echo "fuzzing: ${#targets[@]} target(s), ${seconds}s each, no failures"
