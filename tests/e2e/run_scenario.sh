#!/usr/bin/env bash
# Runs one end-to-end scenario in a fresh temporary directory.
# Usage: run_scenario.sh SCENARIO.sh   (VOD_BIN names the designer to run)
set -euo pipefail
scenario=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
: "${VOD_BIN:?VOD_BIN must name the built designer}"
: "${VOD_E2E_DIR:=$(cd "$(dirname "$0")" && pwd)}"
export VOD_BIN VOD_E2E_DIR
work=$(mktemp -d "${TMPDIR:-/tmp}/vod-e2e.XXXXXX")
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
# The designer keeps the folder a file was opened from (for its next start
# from the desktop's menu): a scenario's runs keep it in the scenario's
# folder, not the user's.
export XDG_STATE_HOME="$work/.state"
# shellcheck source=lib.sh
source "$VOD_E2E_DIR/lib.sh"
source "$scenario"
# Every application the scenario leaves in its folder goes through the text
# form and back, byte for byte, damaged ones included; and, as the
# cross-file check, must pass `kvtool check`. A scenario that leaves damaged
# files on purpose sets skip_cross_file_check=1 (with its reason beside it).
kvtool=${VOD_KVTOOL:-${VOD_TOOLS_DIR:+$VOD_TOOLS_DIR/kvtool}}
if [ -n "$kvtool" ]; then
    cd "$work"
    round_trips=0
    # IDs may hold any character but "/" (even "*" and "?"): read line by line.
    while IFS= read -r id; do
        mapfile -t files < <(ls -1A | grep -ixF -e "$id.kvv" -e "$id.kvh")
        regular=1
        for f in "${files[@]}"; do [ -f "$f" ] && [ ! -L "$f" ] || regular=0; done
        if [ "$regular" = 1 ]; then
            rm -rf kvtool-round-trip
            "$kvtool" dump --output kvtool-round-trip.txt -- "$id" > /dev/null &&
                "$kvtool" load kvtool-round-trip.txt kvtool-round-trip > /dev/null ||
                fail "kvtool dump and load of $id"
            for f in "${files[@]}"; do
                back=$(ls -1A kvtool-round-trip | grep -ixF -e "$f")
                cmp -s -- "$f" "kvtool-round-trip/$back" || fail "$f differs after the text form"
            done
            round_trips=$((round_trips + 1))
        fi
        # The records must agree; the pictures and reports they name are
        # the scenario's business (many name files never made).
        if [ "${skip_cross_file_check:-0}" != 1 ]; then
            check_status=0
            "$kvtool" check -- "$id" > kvtool-check.out 2>&1 || check_status=$?
            findings=$(grep -F ': record ' kvtool-check.out | grep -v '^note: ' || true)
            if [ "$check_status" != 0 ] &&
                { [ "$check_status" != 1 ] || [ -z "$findings" ] ||
                  grep -qv '" cannot be found$' <<< "$findings"; }; then
                fail "kvtool check $id after the scenario: $(cat kvtool-check.out)"
            fi
        fi
    done < <(ls -1A | sed -n 's/\.[kK][vV][vVhH]$//p' | sort -u)
    echo "text form round trip: $round_trips application(s) byte for byte"
fi
echo "scenario $(basename "$scenario" .sh): passed"
