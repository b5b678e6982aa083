#!/usr/bin/env bash
# kvtool's changes of an application's pair of files, swept: `check
# --repair` and `load` are killed before each of their file operations in
# turn (VOD_KILL_AT=N), and made to fail at each (VOD_FAIL_FILE=N). After
# every run a reader (`kvtool dump`, which takes no lock and writes
# nothing) must read the old pair or the new one, and once the application
# has been opened again by a writer (the designer, which settles it under
# the lock), the folder must hold the old pair or the new one, the .bak copies the pair as it was before the repair
# that wrote them (or the copies of before), and no hidden temporary may be
# left. A link to the item file in another folder is written through, under
# the same kills. Usage: kvtool_pairs.sh (VOD_KVTOOL names kvtool, VOD_BIN
# the designer).
set -euo pipefail
: "${VOD_KVTOOL:?VOD_KVTOOL must name kvtool}"
: "${VOD_BIN:?VOD_BIN must name the designer}"
kvtool=$VOD_KVTOOL
work=$(mktemp -d "${TMPDIR:-/tmp}/vod-pairs.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A pair whose repair changes both files: a count too high in the item file,
# a gap among the called items in the hierarchy.
cat > damaged.txt <<'END'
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
mkdir old
"$kvtool" load damaged.txt old > /dev/null
# Copies from an earlier repair: a failed or killed repair must leave them.
printf 'earlier items' > old/DEMO.kvv.bak
printf 'earlier hierarchy' > old/DEMO.kvh.bak
cp -a old new
"$kvtool" check --repair new/DEMO > /dev/null || true
cmp -s old/DEMO.kvv new/DEMO.kvv && fail "the repair leaves the item file as it was"
cmp -s old/DEMO.kvh new/DEMO.kvh && fail "the repair leaves the hierarchy file as it was"
cmp -s old/DEMO.kvv new/DEMO.kvv.bak && cmp -s old/DEMO.kvh new/DEMO.kvh.bak ||
    fail "the copies of a clean repair are not the pair it started from"

# What a text form loaded over the old pair gives.
"$kvtool" dump new/DEMO > repaired.txt
# The two pairs as a reader in their folder reads them.
(cd new && "$kvtool" dump DEMO > ../new.txt)
(cd old && "$kvtool" dump DEMO > ../old.txt)

# The designer opens the application in FOLDER and leaves it.
cat > open.vod <<'END'
type DEMO
click-text Continue
expect Main Menu
key Esc
expect Application ID:
click-text Quit
END
open_in_designer() { # FOLDER WHAT
    (cd "$1" && VOD_DISPLAY=headless "$VOD_BIN" --script ../open.vod > /dev/null 2> ../designer.err) ||
        fail "$2: the designer did not open the application: $(cat designer.err)"
}
# What a reader reads is the old pair or the new one, and it writes nothing.
reader_sees_a_pair() { # FOLDER WHAT
    local before
    before=$(ls -la "$1" | md5sum)
    (cd "$1" && "$kvtool" dump DEMO > ../seen.txt 2> /dev/null) || true
    cmp -s seen.txt old.txt || cmp -s seen.txt new.txt || fail "$2: a reader read a mixed pair"
    [ "$(ls -la "$1" | md5sum)" = "$before" ] || fail "$2: a reader changed the folder"
}

same_pair() { # FOLDER REFERENCE
    cmp -s "$1/DEMO.kvv" "$2/DEMO.kvv" && cmp -s "$1/DEMO.kvh" "$2/DEMO.kvh"
}
same_copies() { # FOLDER REFERENCE
    cmp -s "$1/DEMO.kvv.bak" "$2/DEMO.kvv.bak" && cmp -s "$1/DEMO.kvh.bak" "$2/DEMO.kvh.bak"
}
# The state a run left: old (pair and copies as before) or new.
check_state() { # FOLDER WHAT
    if same_pair "$1" old; then
        same_copies "$1" old || fail "$2: the old pair with other copies"
    elif same_pair "$1" new; then
        same_copies "$1" new || fail "$2: the new pair with copies of another pair"
    else
        fail "$2: a mixed pair"
    fi
}
no_temporaries() { # FOLDER WHAT
    local left
    left=$(find "$1" -name '.*' -type f | tr '\n' ' ')
    [ -z "$left" ] || fail "$2: hidden files left: $left"
}

points=0
for sweep in kill fail; do
    for command in repair load; do
        n=1
        while :; do
            rm -rf run
            cp -a old run
            if [ "$sweep" = kill ]; then var=VOD_KILL_AT; else var=VOD_FAIL_FILE; fi
            case $command in
                repair) args=(check --repair run/DEMO) ;;
                load) args=(load repaired.txt run) ;;
            esac
            # In a subshell of its own, whose "Killed" goes nowhere.
            status=$({
                env "$var=$n" "$kvtool" "${args[@]}" > out 2> err
                echo $?
            } 2> /dev/null)
            what="$command, $var=$n"
            if ! grep -q "VOD_" err; then
                # Past the last operation: the change is whole.
                [ "$status" = 0 ] || [ "$command" = repair ] || fail "$what: exited $status"
                same_pair run new || fail "$what: a clean run did not make the new pair"
                no_temporaries run "$what"
                break
            fi
            points=$((points + 1))
            if [ "$sweep" = kill ]; then
                [ "$status" = 137 ] || fail "$what: exited $status, not killed"
            elif grep -q "close [0-9]* fails" err; then
                # Closing comes after the last step and loses nothing.
                [ "$status" = 0 ] || [ "$command" = repair ] || fail "$what: exited $status"
                same_pair run new || fail "$what: a failed close lost the change"
            else
                [ "$status" = 1 ] || fail "$what: a failure exited $status"
                # Nothing is left behind but a change recorded to be completed.
                if [ ! -e run/DEMO.kv-change ]; then
                    no_temporaries run "$what"
                    [ "$command" = load ] || check_state run "$what"
                fi
            fi
            reader_sees_a_pair run "$what"
            # The next writer to open the application settles it.
            open_in_designer run "$what"
            [ ! -e run/DEMO.kv-change ] || fail "$what: the intent record outlived the next run"
            no_temporaries run "$what, then opened"
            if [ "$command" = repair ]; then
                check_state run "$what, then opened"
            else
                same_pair run old || same_pair run new || fail "$what, then opened: a mixed pair"
            fi
            n=$((n + 1))
            [ "$n" -lt 200 ] || {
                fail "$what: no end"
                break
            }
        done
    done
done
[ "$points" -gt 40 ] || fail "only $points points swept"

# A link in the place of one file of the pair, to a file in another
# folder, is written through: its target is replaced, the link stays a
# link, and a kill at any point leaves the old pair or the new one (through
# the link) once opened again, with no temporary beside either file.
n=1
while :; do
    rm -rf run shared && cp -a old run && mkdir shared
    mv run/DEMO.kvv shared/real.kvv && ln -s ../shared/real.kvv run/DEMO.kvv
    status=$({
        env "VOD_KILL_AT=$n" "$kvtool" check --repair run/DEMO > out 2> err
        echo $?
    } 2> /dev/null)
    what="link, VOD_KILL_AT=$n"
    reader_sees_a_pair run "$what"
    open_in_designer run "$what"
    [ -L run/DEMO.kvv ] || fail "$what: the link was replaced"
    [ ! -e run/DEMO.kv-change ] || fail "$what: the intent record outlived the next run"
    no_temporaries run "$what"
    no_temporaries shared "$what"
    check_state run "$what"
    if ! grep -q "VOD_" err; then
        same_pair run new || fail "$what: a clean repair through the link did not make the new pair"
        cmp -s shared/real.kvv new/DEMO.kvv || fail "$what: the link's target is not the new file"
        break
    fi
    points=$((points + 1))
    n=$((n + 1))
    [ "$n" -lt 200 ] || {
        fail "$what: no end"
        break
    }
done

# A dangling link in the place of one file of a load: refused, neither is
# changed, nothing is made where the link points.
rm -rf run && cp -a old run
ln -sf ../nowhere/DEMO.kvv run/DEMO.kvv
status=0
"$kvtool" load repaired.txt run > out 2> err || status=$?
[ "$status" = 1 ] && grep -qF "run/DEMO.kvv: not a regular file" err ||
    fail "dangling link: $status $(cat err)"
[ -L run/DEMO.kvv ] && [ ! -e nowhere ] || fail "dangling link: followed"
cmp -s run/DEMO.kvh old/DEMO.kvh || fail "dangling link: the hierarchy file changed"
same_copies run old || fail "dangling link: the copies changed"

# A second repair finds nothing to change and writes no copy: the copies
# still hold the pair from before the first.
rm -rf run && cp -a old run
"$kvtool" check --repair run/DEMO > /dev/null || true
"$kvtool" check --repair run/DEMO > out || true
grep -qF "DEMO: 0 changes" out || fail "second repair: $(cat out)"
same_copies run new || fail "a second repair changed the copies"

echo "$points points swept"
[ "$failures" = 0 ]
