#!/usr/bin/env bash
# The deep start of a report through the designer itself:
#
#   bench/deep_start.sh BUILD [RUNS]
#
# The 1 GB report of the report bench (written by BUILD/report_bench
# --write-only into VOD_BENCH_DIR or the system's temporary folder) is made
# the item of two applications: LINE1 starts it at display line 1, DEEP at
# the display line in its middle. A scripted, headless BUILD/vod opens each
# from the main menu with "  View  " and checks the first line it shows;
# the difference of the two runs' times is the skip over the lines before
# the deep one. `wc -l` counts the same file in the same rounds. The runs
# are interleaved, RUNS rounds of each (default 15), and the medians taken;
# every run is pinned to one core (VOD_BENCH_CPU, default the last one), so
# that the designer and wc -l meet the same caches and the same share of
# the memory's bandwidth:
#
#   deep_start bytes=X ms=X mb_per_s=X wc_mb_per_s=X
#
# bytes: the bytes skipped; ms: the deep run less the line-1 run;
# mb_per_s: bytes / ms; wc_mb_per_s: the whole file / the time of wc -l.
# The file is read once before the rounds, so that every run finds it in
# the page cache. The machine's load is printed before and after: on a
# loaded machine the memory's bandwidth is shared, and both rates drop. The
# report is removed at the end unless VOD_BENCH_KEEP is set.
set -euo pipefail
build=$(cd "${1:?usage: deep_start.sh BUILD [RUNS]}" && pwd)
runs=${2:-15}
cpu=${VOD_BENCH_CPU:-$(($(nproc) - 1))}
dir=${VOD_BENCH_DIR:-${TMPDIR:-/tmp}/vod_report_bench}
mkdir -p "$dir"
VOD_BENCH_DIR=$dir "$build/report_bench" --write-only
report=$dir/report_1gb.txt
size=$(stat -c %s "$report")

work=$(mktemp -d)
cleanup() {
    rm -rf "$work"
    if [ -z "${VOD_BENCH_KEEP:-}" ]; then rm -f "$dir/report_1gb.txt" "$dir/report_1mb.txt"; fi
}
trap cleanup EXIT
ln -s "$report" "$work/report.txt"

# Nanoseconds of one run of the command given (its output dropped).
took() {
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    echo $((end - start))
}

lines=$(wc -l < "$report")
deep=$((lines / 2))
skipped=$(head -n $((deep - 1)) "$report" | wc -c)
first_text=$(head -n 1 "$report" | cut -c 1-10)
deep_text=$(sed -n "${deep}{p;q}" "$report" | cut -c 1-10)

# One application a start line, each with its script.
for app in LINE1 DEEP; do
    start=1
    text=$first_text
    if [ "$app" = DEEP ]; then
        start=$deep
        text=$deep_text
    fi
    printf 'kvtool-text 1\napplication %s\nitems\nitem\n    item_number 1\n' "$app" > "$work/$app.txt"
    printf '    item_path "report.txt"\n    item_name "Report"\n' >> "$work/$app.txt"
    printf '    report_start_line %d\nend\nhierarchy missing\n' "$start" >> "$work/$app.txt"
    (cd "$work" && "$build/kvtool" load "$app.txt" > /dev/null)
    printf 'type %s\nkey Tab\nkey Left\nkey Enter\nexpect Main Menu\nkey Enter\n' "$app" \
        > "$work/$app.vod"
    printf 'click-text   View  \nexpect-at 2 1 %s\n' "$text" >> "$work/$app.vod"
done

# The designer's run ends when the script is used up while it waits (3);
# anything else means it did not show what was asked.
view() {
    local status=0
    (cd "$work" &&
        VOD_DISPLAY=headless taskset -c "$cpu" "$build/vod" --script "$1.vod" > /dev/null 2>&1) ||
        status=$?
    if [ "$status" != 3 ]; then
        echo "deep_start: the $1 run of the designer ended with $status" >&2
        exit 1
    fi
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

cat "$report" > /dev/null
echo "load before: $(uptime)"
view LINE1
view DEEP
: > "$work/line1.ns"
: > "$work/deep.ns"
: > "$work/wc.ns"
for _ in $(seq 1 "$runs"); do
    took view LINE1 >> "$work/line1.ns"
    took view DEEP >> "$work/deep.ns"
    took taskset -c "$cpu" wc -l "$report" >> "$work/wc.ns"
done
line1_ns=$(median < "$work/line1.ns")
deep_ns=$(median < "$work/deep.ns")
wc_ns=$(median < "$work/wc.ns")
awk -v bytes="$skipped" -v d="$((deep_ns - line1_ns))" -v wc="$wc_ns" -v size="$size" \
    -v l1="$line1_ns" -v dp="$deep_ns" -v line="$deep" 'BEGIN {
    printf("the 1 GB report through the designer: line 1 in %.1f ms, line %d in %.1f ms\n", l1 / 1e6, line, dp / 1e6)
    rate = d > 0 ? bytes / 1e6 / (d / 1e9) : 0
    wc_rate = wc > 0 ? size / 1e6 / (wc / 1e9) : 0
    printf("deep_start bytes=%d ms=%.1f mb_per_s=%.0f wc_mb_per_s=%.0f\n", bytes, d / 1e6, rate, wc_rate)
}'
echo "load after: $(uptime) (runs pinned to cpu $cpu, $runs rounds)"
