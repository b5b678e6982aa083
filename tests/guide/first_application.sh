#!/usr/bin/env bash
# The user's guide's "Your first application", step by step, run by the real
# programs: the designer headless on a script, kvtool, the player. Every
# picture of that chapter is the designer's own `snapshot` of the step.
#
#   first_application.sh BUILD_DIR OUT_DIR [--against]  the pictures into OUT_DIR
#   first_application.sh BUILD_DIR --doc                the pictures into doc/images/
#
# BUILD_DIR holds vod, kvtool (and the player for the browser, when it was
# built). A step that no longer works as the guide tells it ends the run
# with status 1, naming the step. With --against, the pictures must also be
# those in doc/images/, and every picture the guide, the README and the
# AppStream data show must be one the steps made, so that none goes stale.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
doc=$(cd "$here/../../doc" && pwd)
usage="usage: first_application.sh BUILD_DIR OUT_DIR [--against] | BUILD_DIR --doc"
build=$(cd "${1:?$usage}" && pwd)
out=${2:?$usage}
against=0
[ "${3:-}" = --against ] && against=1
[ "$out" = --doc ] && out=$doc/images
mkdir -p "$out"
out=$(cd "$out" && pwd)
vod=$build/vod
kvtool=$build/kvtool

work=$(mktemp -d "${TMPDIR:-/tmp}/vod-guide.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/first"
cd "$work/first"

step=""
fail() {
    echo "FAILED at the guide's step \"$step\": $*" >&2
    [ -f run.err ] && cat run.err >&2
    exit 1
}
# designer STATUS [ARGS...] < SCRIPT: the designer headless on the script;
# the pictures it takes land in OUT_DIR.
designer() {
    local want=$1 status=0
    shift
    cat > step.vod
    sed -i "s|^snapshot |snapshot $out/|" step.vod
    VOD_DISPLAY=headless timeout 60 "$vod" --script step.vod "$@" > run.out 2> run.err || status=$?
    [ "$status" = "$want" ] || fail "vod exited $status, not $want"
}

step="Bring in the pictures"
/usr/bin/python3 "$here/make_photo.py" harbour.png
"$kvtool" import harbour.png harbour.pcx > run.out 2> run.err || fail "kvtool import of the photo"
"$kvtool" import --icon --size 48x48 "$here/../../data/icons/vod-48.png" logo.pcx \
    > run.out 2> run.err || fail "kvtool import of the icon"
printf 'The harbour at dusk\n\nThe old pier was built in 1911 and rebuilt twice.\nBoats leave for the islands every hour.\n' \
    > notes.txt

step="Start the designer and name the application"
designer 0 <<'END'
expect Application ID:
type FIRST
snapshot first-01-application-id.png
click-text Continue
expect Main Menu
snapshot first-02-main-menu.png
click-text Viewable Item File
expect Button text:
type Harbour
key Enter
expect Item path\filename:
type harbour.pcx
key Enter
type H
key Enter
key Enter
snapshot first-03-add-item.png
click-text   View  
snapshot first-04-view-picture.png
key Esc
click-text Continue
expect Button text:
type Notes
key Enter
type notes.txt
key Enter
type N
key Enter
key Enter
click-text Continue
expect Button text:
key Enter
expect Button icon path\filename:
type logo.pcx
key Enter
type harbour.pcx
key Enter
type About
key Enter
type A
key Enter
key Enter
snapshot first-05-icon-button.png
click-text Continue
key Esc
expect Main Menu
key Esc
click-text   Quit  
END
[ "$(stat -c %s FIRST.kvv)" = $((3 * 228)) ] || fail "FIRST.kvv does not hold three items"

step="Build the hierarchy"
designer 0 <<'END'
type FIRST
click-text Continue
click-text Item Hierarchy
expect mode: add
expect  Viewable Items 
click-cell 3 10
snapshot first-06-hierarchy-add.png
click-text Continue
click-cell 5 10
click-text Continue
key Esc
expect   Add   
click-cell 33 45
click-text   Down  
expect-at 34 3 Harbour
click-text   Add   
click-cell 4 10
click-text Hotspot 
click 440 180
click 500 240
snapshot first-07-hotspot.png
click-text Continue
expect-at 33 41 ☼
expect-at 33 43 Notes
snapshot first-08-hierarchy-level-1.png
key Esc
click-text   Up   
key Esc
expect Main Menu
key Esc
click-text   Quit  
END
[ "$(stat -c %s FIRST.kvh)" = $((3 * 340)) ] || fail "FIRST.kvh does not hold three called items"
"$kvtool" check FIRST > run.out 2> run.err || fail "kvtool check FIRST: $(cat run.out)"

step="Play it"
designer 3 --play FIRST <<'END'
expect Harbour
expect About
snapshot first-09-play-main-screen.png
type h
expect-not About
key Tab
snapshot first-10-play-hotspots.png
click 470 210
expect The harbour at dusk
key Esc
key Esc
expect About
END

step="The keys that surprise"
# Enter in the ID box does not continue; the first Tab lands on "  Quit  "
# (Enter there ends the designer); back from the main menu the buttons keep
# the focus, on the one chosen last; the designer's buttons show no letters;
# the crosshair moves a pixel a key, its place in the window's title.
designer 0 <<'END'
type FIRST
key Enter
expect Application ID:
expect-not Main Menu
key Tab
key Left
key Enter
expect Main Menu
click-text Item Hierarchy
click-cell 33 45
click-text   Down  
click-text  Change 
click-cell 33 45
click-text Hotspot 
expect-title Hotspot: 440,180
key Right 3
key Down 2
expect-title Hotspot: 443,182
key Esc
key Esc
key Esc
expect Main Menu
key Esc
key Right
key Enter
END
[ "$(stat -c %s FIRST.kvh)" = $((3 * 340)) ] || fail "the hotspot walk changed FIRST.kvh"

step="Publish it"
if [ -f "$build/vod-player.js" ]; then
    "$kvtool" publish FIRST FIRST-web > run.out 2> run.err || fail "kvtool publish"
    for f in index.html application.js vod-player.js vod-player-wasm.js; do
        [ -f "FIRST-web/$f" ] || fail "the published folder lacks $f"
    done
    for f in FIRST.kvv FIRST.kvh harbour.pcx notes.txt logo.pcx; do
        grep -qF "$f" FIRST-web/application.js || fail "the published page lacks $f"
    done
else
    # Without the browser's player kvtool says where to get it.
    ! "$kvtool" publish FIRST FIRST-web > run.out 2> run.err || fail "kvtool publish without a player"
    grep -q 'scripts/install-deps.sh web' run.err || fail "kvtool publish does not say how to get the player"
fi
if [ "$against" = 1 ]; then
    step="Compare the pictures with doc/images"
    stale=()
    for made in "$out"/*.png; do
        cmp -s "$made" "$doc/images/$(basename "$made")" || stale+=("$(basename "$made")")
    done
    [ ${#stale[@]} -eq 0 ] ||
        fail "doc/images is stale (${stale[*]}): remake it with tests/guide/first_application.sh BUILD_DIR --doc"
    for shown in $(grep -oh 'images/[A-Za-z0-9_.-]*\.png' "$doc"/*.md "$doc/../README.md" \
                   "$doc/../data/org.kalvio.vod.metainfo.xml" | sort -u); do
        [ -f "$out/$(basename "$shown")" ] || fail "$shown is shown but no step makes it"
    done
fi
echo "the guide's first application: every step works; pictures in $out"
