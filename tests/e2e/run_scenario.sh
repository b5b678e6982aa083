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
echo "scenario $(basename "$scenario" .sh): passed"
