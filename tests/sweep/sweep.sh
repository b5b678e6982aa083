#!/usr/bin/env bash
# Replays the items walk (walk_lib.sh) with one fault planted in each run,
# for every N the walk reaches, runs in parallel:
#
#   sweep.sh alloc         the N-th memory block fails (VOD_FAIL_ALLOC=N)
#   sweep.sh file KIND     the N-th file operation on the KIND file fails
#                          (VOD_FAIL_FILE=KIND:N; KIND item, hierarchy,
#                          application, picture, report)
#   sweep.sh short-write [KIND]  the N-th write of the KIND file (item by
#                          default) writes only part of its bytes
#                          (VOD_FAIL_FILE=KIND:short-write:N)
#   sweep.sh kill [KIND]   the designer is killed with SIGKILL before its
#                          N-th file operation (on the KIND file, or on any:
#                          VOD_KILL_AT=[KIND:]N)
#   sweep.sh crash         the designer is killed with SIGKILL at the wait of
#                          the walk's N-th input (the script's crash)
#
# Every run must end with exit 0, 1 or 3 (137, killed, for kill and crash
# runs; 12 with its message when start-up has no memory), without a sanitizer report and within its time, and leave the item
# file as whole records, each in its old or its new version. A sweep stops
# at the first N the walk no longer reaches. It prints its figures: runs,
# faults that struck, exit statuses and the dialogs the failed checks saw.
# VOD_BIN, VOD_E2E_DIR and VOD_TOOLS_DIR name the designer, the scenario
# helpers and the tools; VOD_SWEEP_JOBS the runs at a time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${VOD_BIN:?VOD_BIN must name the built designer}"
: "${VOD_E2E_DIR:=$(cd "$here/../e2e" && pwd)}"
: "${VOD_TOOLS_DIR:?VOD_TOOLS_DIR must name the folder of pcx_tool}"
export VOD_BIN VOD_E2E_DIR VOD_TOOLS_DIR
# shellcheck source=walk_lib.sh
source "$here/walk_lib.sh"
# VOD_SWEEP_WALK=hierarchy replays the hierarchy walk instead.
walk=${VOD_SWEEP_WALK:-items}
case $walk in
    items) ;;
    hierarchy) source "$here/hierarchy_walk_lib.sh" ;;
    *) echo "VOD_SWEEP_WALK: no walk $walk" >&2; exit 2 ;;
esac

# A run's time limit follows the work: the clean walk is timed on this
# machine, under its load, and a run may take 40 times as long (never less
# than VOD_SWEEP_RUN_TIMEOUT, 60 s by default). The sweep passes its limit
# to the runs it starts.
run_timeout=${VOD_SWEEP_RUN_LIMIT:-${VOD_SWEEP_RUN_TIMEOUT:-60}}

# --- one run (the script calls itself for each, in parallel) ----------------

# Runs the walk in a folder of its own with fault N of MODE [KIND] and
# prints one line: N, exit status, whether the fault struck, the dialog the
# failed check saw, and "ok" or what is wrong.
one_run() {
    local mode=$1 kind=$2 n=$3 top=$4
    local dir=$top/run.$n
    rm -rf "$dir"
    cp -r "$top/template" "$dir"
    cd "$dir"
    local setting=() script=walk.vod
    case $mode in
        alloc) setting=(VOD_FAIL_ALLOC="$n") ;;
        file) setting=(VOD_FAIL_FILE="$kind:$n") ;;
        short-write) setting=(VOD_FAIL_FILE="${kind:-item}:short-write:$n") ;;
        kill) setting=(VOD_KILL_AT="${kind:+$kind:}$n") ;;
        crash) walk_script crash.vod "$n" && script=crash.vod ;;
    esac
    # In a subshell of its own, whose "Killed" goes nowhere.
    local status
    status=$({
        env "${setting[@]}" ASAN_OPTIONS="${ASAN_OPTIONS:-}:exitcode=86" \
            UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:exitcode=87" VOD_DISPLAY=headless \
            timeout "$run_timeout" "$VOD_BIN" --script "$script" > out.txt 2> err.txt
        echo $?
    } 2> /dev/null)
    local struck=no
    case $mode in
        alloc) grep -q 'VOD_FAIL_ALLOC: allocation' err.txt && struck=yes ;;
        file | short-write) grep -q 'VOD_FAIL_FILE: ' err.txt && struck=yes ;;
        kill) grep -q 'VOD_KILL_AT: killed' err.txt && struck=yes ;;
        crash) [ "$status" = 137 ] && struck=yes ;;
    esac
    local seen=none
    if grep -q 'Insufficent memory to execute requested' err.txt; then
        seen=out-of-memory
    elif grep -q 'Unable to' err.txt; then
        seen=$(grep -o 'Unable to [A-Za-z .]*' err.txt | head -n 1 | sed 's/ *$//; s/ /_/g')
    fi
    local verdict=ok
    case $status in
        0 | 1 | 3) ;;
        # Start-up without its first block ends with the error number as
        # its exit status, after its message.
        12) [ "$mode" = alloc ] && grep -q 'Not enough memory to execute program.' err.txt ||
            verdict="exit 12" ;;
        137) [ "$mode" = kill ] || [ "$mode" = crash ] || verdict="killed"
            [ "$struck" = yes ] || verdict="killed without its fault" ;;
        124) verdict="no end within ${run_timeout}s" ;;
        *) verdict="exit $status" ;;
    esac
    if grep -qE 'AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:' err.txt; then
        verdict="sanitizer report"
    fi
    # The files of a run that ended well are checked with its batch
    # (check_versions.py --runs); the folder of a run that went wrong stays
    # for a look.
    [ "$verdict" = ok ] && verdict=check
    echo "$n $status $struck $seen ${verdict// /_}"
    return 0
}

if [ "${1:-}" = --one ]; then
    kind_arg=$3
    [ "$kind_arg" = - ] && kind_arg=
    one_run "$2" "$kind_arg" "$4" "$5"
    exit 0
fi

# --- the sweep ----------------------------------------------------------------

mode=${1:?usage: sweep.sh alloc|file KIND|short-write|kill|crash}
kind=${2:-}
name=$mode${kind:+.$kind}
[ "$walk" = items ] || name=$walk.$name
top=$(mktemp -d "${TMPDIR:-/tmp}/vod-sweep-$name.XXXXXX")
keep=0
trap '[ "$keep" = 1 ] || rm -rf "$top"' EXIT
# Runs at a time: VOD_SWEEP_JOBS (ctest's PROCESSORS for the sweep), never
# more than the processors this process may use.
jobs=$(nproc)
if [ -n "${VOD_SWEEP_JOBS:-}" ] && [ "$VOD_SWEEP_JOBS" -lt "$jobs" ]; then jobs=$VOD_SWEEP_JOBS; fi
[ "$jobs" -ge 1 ] || jobs=1
export VOD_SWEEP_JOBS=$jobs

mkdir "$top/template"
(cd "$top/template" && walk_fixture && walk_script walk.vod)
# The clean walk: it must pass, and its item file is every record's new
# version.
(
    cp -r "$top/template" "$top/clean"
    cd "$top/clean"
    status=0
    started=$(date +%s%N)
    VOD_DISPLAY=headless timeout "$run_timeout" "$VOD_BIN" --script walk.vod \
        > out.txt 2> err.txt || status=$?
    echo $((($(date +%s%N) - started) / 1000000)) > ../clean_ms
    if [ "$status" != 0 ]; then
        echo "the clean walk ended with $status:" >&2
        cat err.txt >&2
        exit 1
    fi
)
clean_ms=$(cat "$top/clean_ms")
scaled=$(((clean_ms * 40 + 999) / 1000))
[ "$scaled" -gt "$run_timeout" ] && run_timeout=$scaled
export VOD_SWEEP_RUN_LIMIT=$run_timeout
cp "$top/template/before.kvv" "$top/before.kvv"
cp "$top/clean/DEMO.kvv" "$top/after.kvv"
changed_file=DEMO.kvv
[ "$walk" = hierarchy ] && changed_file=DEMO.kvh
cmp -s "$top/template/$changed_file" "$top/clean/$changed_file" &&
    { echo "the clean walk changed nothing" >&2; exit 1; }
# The hierarchy walk's files pass through many versions: keep every one.
if [ "$walk" = hierarchy ]; then walk_versions "$top"; fi

results=$top/results.txt
: > "$results"
batch=$((jobs * 4))
first=1
limit=${VOD_SWEEP_LIMIT:-100000}
if [ "$mode" = crash ]; then limit=$(walk_inputs); fi
while [ "$first" -le "$limit" ]; do
    last=$((first + batch - 1))
    [ "$last" -gt "$limit" ] && last=$limit
    seq "$first" "$last" |
        xargs -P "$jobs" -I @N@ bash "$here/sweep.sh" --one "$mode" "${kind:--}" @N@ "$top" \
            > "$top/batch.txt"
    python3 "$here/check_versions.py" --runs "$walk" "$top" < "$top/batch.txt" >> "$results"
    # Counts are the same in every run: once a run no longer meets its
    # fault, no later N does.
    if awk -v f="$first" '$1 >= f && $3 == "no" { found = 1 } END { exit !found }' "$results"; then
        break
    fi
    first=$((last + 1))
done

sort -n "$results" -o "$results"
runs=$(wc -l < "$results")
struck=$(awk '$3 == "yes"' "$results" | wc -l)
bad=$(awk '$5 != "ok"' "$results" | wc -l)
echo "sweep $name: $runs runs, $struck faults struck ($jobs at a time, clean walk ${clean_ms} ms, ${run_timeout} s a run at most)"
echo "  exit statuses: $(awk '{ print $2 }' "$results" | sort -n | uniq -c |
    awk '{ printf "%s%s x %s", sep, $2, $1; sep = ", " }')"
echo "  dialogs seen by failed checks: $(awk '$3 == "yes" { print $4 }' "$results" | sort |
    uniq -c | sort -rn | awk '{ printf "%s%s x %s", sep, $2, $1; sep = ", " }')"
if [ "$struck" = 0 ]; then
    echo "  the walk never met its fault"
    exit 1
fi
if [ "$bad" != 0 ]; then
    keep=1
    echo "  $bad runs went wrong (folders kept in $top):"
    awk '$5 != "ok" { print "    N=" $1 ": exit " $2 ", " $5 }' "$results" | head -n 20
    exit 1
fi
if [ "$walk" = hierarchy ]; then
    echo "  both files whole records, each record one of its versions; no two live nodes on one key; no count too low"
else
    echo "  every item file whole records, each in its old or its new version"
fi
