#!/usr/bin/env bash
# The power-cut test. Each run is made once with the system calls that
# change files recorded by the preloaded library VOD_CALL_RECORD_LIB
# (tests/call_record/call_record.cpp), and every set of files a power cut
# could leave is built from that record and checked:
#   - the items walk (walk_lib.sh) and the hierarchy walk
#     (hierarchy_walk_lib.sh) of the designer, with its waits for input
#     (its own VOD_RECORD_FILES, of which only the waits are taken), by
#     power_cut.py;
#   - kvtool's `check --repair` and `load` of a pair with its .bak copies,
#     two whole-file writes (`import`'s picture, `dump -o`) and the
#     designer's (a script's screen file), by power_cut_files.py.
# VOD_BIN, VOD_KVTOOL, VOD_E2E_DIR and VOD_TOOLS_DIR as for sweep.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${VOD_BIN:?VOD_BIN must name the built designer}"
: "${VOD_KVTOOL:?VOD_KVTOOL must name kvtool}"
: "${VOD_CALL_RECORD_LIB:?VOD_CALL_RECORD_LIB must name the library that records system calls}"
: "${VOD_E2E_DIR:=$(cd "$here/../e2e" && pwd)}"
: "${VOD_TOOLS_DIR:?VOD_TOOLS_DIR must name the folder of pcx_tool}"
export VOD_BIN VOD_E2E_DIR VOD_TOOLS_DIR
top=$(mktemp -d "${TMPDIR:-/tmp}/vod-power-cut.XXXXXX")
# VOD_KEEP=1 keeps the runs and their records for a look afterwards.
trap '[ -n "${VOD_KEEP:-}" ] || rm -rf "$top"' EXIT
kvtool=$VOD_KVTOOL

# Runs the rest of the line with its system calls recorded into RECORD. A
# program built with AddressSanitizer is told that its runtime need not
# come first.
recorded() { # RECORD COMMAND...
    local record=$1
    shift
    env VOD_CALL_RECORD="$record" LD_PRELOAD="$VOD_CALL_RECORD_LIB" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$@"
}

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
        VOD_RECORD_FILES="$top/$walk.record" VOD_DISPLAY=headless \
            recorded "$top/$walk.record" "$VOD_BIN" --script walk.vod > out.txt 2> err.txt ||
            result=$?
        if [ "$result" != 0 ]; then
            echo "the walk ended with $result:"
            cat err.txt
            exit 1
        fi
        python3 "$here/power_cut.py" "$top/$walk.before" "$top/$walk.run" "$top/$walk.record"
    ) || status=1
done

# kvtool's runs, each in a copy of its folder BEFORE, run from inside it.
kvtool_run() { # NAME BEFORE ARGUMENTS...
    local name=$1 before=$2
    shift 2
    rm -rf "${top:?}/$name.run"
    cp -a "$before" "$top/$name.run"
    local result=0
    (cd "$top/$name.run" && recorded "$top/$name.record" "$kvtool" "$@") > "$top/$name.out" \
        2>&1 || result=$?
    if [ "$result" -gt 1 ]; then
        echo "kvtool $* ended with $result:"
        cat "$top/$name.out"
        return 1
    fi
}
# A pair whose repair changes both files (a count too high in the item
# file, a gap among the called items in the hierarchy), with copies from
# an earlier repair.
mkdir "$top/pair"
cat > "$top/damaged.txt" << 'END'
kvtool-text 1
application DEMO
items
item
    item_number 1
    item_path "CITY.PCX"
    reference_count 4
end
hierarchy
node
    key "1"
    item_ref 1
end
node
    key "3"
    item_ref 1
end
END
"$kvtool" load "$top/damaged.txt" "$top/pair" > /dev/null
printf 'earlier items' > "$top/pair/DEMO.kvv.bak"
printf 'earlier hierarchy' > "$top/pair/DEMO.kvh.bak"
pair_files=(DEMO.kvv DEMO.kvh DEMO.kvv.bak DEMO.kvh.bak --settle DEMO.kv-change)
for command in repair load; do
    echo "kvtool $command:"
    (
        if [ "$command" = repair ]; then
            kvtool_run repair "$top/pair" check --repair DEMO
        else
            cp -a "$top/pair" "$top/repaired"
            "$kvtool" check --repair "$top/repaired/DEMO" > /dev/null || true
            "$kvtool" dump "$top/repaired/DEMO" > "$top/repaired.txt"
            kvtool_run load "$top/pair" load "$top/repaired.txt"
        fi
        python3 "$here/power_cut_files.py" "$top/pair" "$top/$command.run" \
            "$top/$command.record" "${pair_files[@]}"
    ) || status=1
done

# Whole-file writes over files that hold something already: the picture
# import makes (from a small BMP) and the text form dump writes.
mkdir "$top/whole"
python3 - "$top/whole/photo.bmp" << 'END'
import struct, sys
w, h = 32, 24
rows = b"".join(bytes((x * 8 % 256, y * 10 % 256, (x + y) * 4 % 256)) * 1 for y in range(h)
                for x in range(w))
pixels = b"".join(rows[y * w * 3:(y + 1) * w * 3] for y in range(h))
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + pixels)
END
cp "$top/pair/DEMO.kvv" "$top/pair/DEMO.kvh" "$top/whole/"
printf 'the picture before' > "$top/whole/PIC.PCX"
printf 'the text form before' > "$top/whole/DEMO.txt"
for command in import dump; do
    echo "kvtool $command:"
    (
        if [ "$command" = import ]; then
            kvtool_run import "$top/whole" import photo.bmp PIC.PCX
            target=PIC.PCX
        else
            kvtool_run dump "$top/whole" dump -o DEMO.txt DEMO
            target=DEMO.txt
        fi
        python3 "$here/power_cut_files.py" "$top/whole" "$top/$command.run" \
            "$top/$command.record" "$target"
    ) || status=1
done

# The designer's own whole-file write: a script's screen file over one
# there before (the script then ends waiting for input: status 3).
echo "script screen file:"
(
    mkdir "$top/screen"
    printf 'the screen before' > "$top/screen/SCREEN.TXT"
    printf 'screen SCREEN.TXT\n' > "$top/screen.vod"
    cp -a "$top/screen" "$top/screen.run"
    result=0
    (cd "$top/screen.run" && VOD_DISPLAY=headless recorded "$top/screen.record" "$VOD_BIN" \
        --script "$top/screen.vod") > "$top/screen.out" 2>&1 || result=$?
    if [ "$result" != 3 ]; then
        echo "the script ended with $result:"
        cat "$top/screen.out"
        exit 1
    fi
    python3 "$here/power_cut_files.py" "$top/screen" "$top/screen.run" "$top/screen.record" \
        SCREEN.TXT
) || status=1
exit "$status"
