#!/usr/bin/env bash
# `kvtool publish --force` over an existing site, killed before each of its
# file operations in turn (VOD_KILL_AT=N) and made to fail at each
# (VOD_FAIL_FILE=N): the site must then be the old one or the new one,
# whole, never a mix; the next publish removes what the killed run left
# beside it, and no temporary stays. Usage: kvtool_publish_kills.sh
# (VOD_KVTOOL names kvtool, VOD_TOOLS_DIR the folder with pcx_tool,
# VOD_E2E_DIR the end-to-end helpers).
set -euo pipefail
: "${VOD_KVTOOL:?VOD_KVTOOL must name kvtool}"
kvtool=$VOD_KVTOOL
if [ ! -f "$(dirname "$kvtool")/vod-player.js" ]; then
    echo "built without the player for the browser: nothing to publish"
    exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/vod-publish-kills.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Two versions of one application: the old has one picture, the new two
# others and a report.
mkdir old new
"$VOD_TOOLS_DIR/pcx_tool" old/A.PCX 64 48 bands
"$VOD_TOOLS_DIR/pcx_tool" new/B.PCX 64 48 checker
"$VOD_TOOLS_DIR/pcx_tool" new/C.PCX 32 32 rows
printf 'the new report\n' > new/R.TXT
(cd old && python3 "$VOD_E2E_DIR/app_files.py" DEMO <<'END'
item|A.PCX|A|||A|0
node|1|1|VIEWABLE ITEM|||0,0,0,0|
END
)
(cd new && python3 "$VOD_E2E_DIR/app_files.py" DEMO <<'END'
item|B.PCX|B|||B|0
item|C.PCX|C|||C|0
item|R.TXT|R|||R|0
node|1|1|VIEWABLE ITEM|||0,0,0,0|
node|2|2|VIEWABLE ITEM|||0,0,0,0|
node|3|3|VIEWABLE ITEM|||0,0,0,0|
END
)
digest() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
"$kvtool" publish old/DEMO want-old > /dev/null 2>&1
"$kvtool" publish new/DEMO want-new > /dev/null 2>&1
old_digest=$(digest want-old)
new_digest=$(digest want-new)
[ "$old_digest" != "$new_digest" ] || { echo "the two sites are alike: the test proves nothing"; exit 1; }

for sweep in kill fail; do
    n=1
    while :; do
        rm -rf site && cp -a want-old site
        if [ "$sweep" = kill ]; then var=VOD_KILL_AT; else var=VOD_FAIL_FILE; fi
        status=0
        # (The shell's own word of the kill goes nowhere.)
        bash -c 'env "$1" "$2" publish --force new/DEMO site > out 2> err' _ "$var=$n" "$kvtool" \
            2> /dev/null || status=$?
        what="$var=$n"
        got=$(digest site 2>/dev/null || true)
        if [ "$got" != "$old_digest" ] && [ "$got" != "$new_digest" ]; then
            fail "$what (exit $status): the site is neither the old one nor the new one"
        fi
        if [ "$status" = 0 ] && [ "$got" != "$new_digest" ]; then
            fail "$what: exit 0, but the site is not the new one"
        fi
        # The next publish clears what this one left, and is the new site.
        "$kvtool" publish --force new/DEMO site > out 2> err ||
            fail "$what: the publish after it: $(cat err)"
        [ "$(digest site)" = "$new_digest" ] || fail "$what: the publish after it is not the new site"
        left=$(ls -A | grep '^\.site\.' || true)
        [ -z "$left" ] || fail "$what: left beside the site: $left"
        left=$(find site -name '.*' | head -3)
        [ -z "$left" ] || fail "$what: temporaries in the site: $left"
        # The first run the kill does not reach has done every operation;
        # the failures sweep as many.
        if [ "$sweep" = kill ] && [ "$status" = 0 ]; then operations=$((n - 1)); break; fi
        if [ "$sweep" = fail ] && [ "$n" -gt "$operations" ]; then break; fi
        n=$((n + 1))
        [ "$n" -lt 2000 ] || { fail "$what: the sweep does not end"; break; }
    done
    echo "$sweep: $n operations swept"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "every kill and failure left the old site or the new one"
