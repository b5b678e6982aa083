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
# shellcheck source=lib.sh
source "$VOD_E2E_DIR/lib.sh"
source "$scenario"
# The cross-file check: every application the scenario leaves in its folder
# must pass `kvtool check`. A scenario that leaves damaged files on purpose
# sets skip_cross_file_check=1 (with its reason beside it).
kvtool=${VOD_KVTOOL:-${VOD_TOOLS_DIR:+$VOD_TOOLS_DIR/kvtool}}
if [ "${skip_cross_file_check:-0}" != 1 ] && [ -n "$kvtool" ]; then
    cd "$work"
    for id in $(ls -1 | sed -n 's/\.[kK][vV][vVhH]$//p' | sort -u); do
        "$kvtool" check "$id" > kvtool-check.out 2>&1 ||
            fail "kvtool check $id after the scenario: $(cat kvtool-check.out)"
    done
fi
echo "scenario $(basename "$scenario" .sh): passed"
