#!/usr/bin/env bash
# The power-cut test (power_cut.py) over the items walk (walk_lib.sh) and
# the hierarchy walk (hierarchy_walk_lib.sh): each walk run once with its
# file changes recorded (VOD_RECORD_FILES), then every set of files a power
# cut could leave built from the record and checked. VOD_BIN, VOD_E2E_DIR
# and VOD_TOOLS_DIR as for sweep.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${VOD_BIN:?VOD_BIN must name the built designer}"
: "${VOD_E2E_DIR:=$(cd "$here/../e2e" && pwd)}"
: "${VOD_TOOLS_DIR:?VOD_TOOLS_DIR must name the folder of pcx_tool}"
export VOD_BIN VOD_E2E_DIR VOD_TOOLS_DIR
top=$(mktemp -d "${TMPDIR:-/tmp}/vod-power-cut.XXXXXX")
trap 'rm -rf "$top"' EXIT

status=0
for walk in items hierarchy; do
    echo "walk $walk:"
    (
        # shellcheck source=walk_lib.sh
        source "$here/walk_lib.sh"
        # shellcheck source=hierarchy_walk_lib.sh
        [ "$walk" = hierarchy ] && source "$here/hierarchy_walk_lib.sh"
        mkdir "$top/$walk.before"
        cd "$top/$walk.before"
        walk_fixture
        walk_script walk.vod
        cp -r "$top/$walk.before" "$top/$walk.run"
        cd "$top/$walk.run"
        result=0
        VOD_RECORD_FILES="$top/$walk.record" VOD_DISPLAY=headless "$VOD_BIN" \
            --script walk.vod > out.txt 2> err.txt || result=$?
        if [ "$result" != 0 ]; then
            echo "the walk ended with $result:"
            cat err.txt
            exit 1
        fi
        python3 "$here/power_cut.py" "$top/$walk.before" "$top/$walk.run" "$top/$walk.record"
    ) || status=1
done
exit "$status"
