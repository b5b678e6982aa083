# A whole-file write that fails at any of its steps (making the new file,
# writing it, pushing it to the disk, renaming it over the old one) says
# so, exits 1, and leaves the old file as it was with nothing beside it;
# one killed before any step leaves the old file as it was too.
kvtool=$VOD_KVTOOL
"$kvtool" load - . > /dev/null <<'END'
kvtool-text 1
application DEMO
items
item
    item_number 1
    reference_count 1
end
hierarchy
node
    key "1"
    item_ref 1
end
END
hidden() { find . -maxdepth 1 -name '.*' -type f | tr '\n' ' '; }
for op in open write flush rename; do
    for plan in VOD_FAIL_FILE VOD_KILL_AT; do
        printf 'the text form before' > DEMO.txt
        status=0
        env "$plan=$op:1" "$kvtool" dump -o DEMO.txt DEMO > out.txt 2> err.txt || status=$?
        [ "$(cat DEMO.txt)" = "the text form before" ] || fail "$plan=$op:1: the old file changed"
        if [ "$plan" = VOD_FAIL_FILE ]; then
            [ "$status" = 1 ] || fail "$plan=$op:1: exited $status"
            grep -qF "kvtool: DEMO.txt: " err.txt || fail "$plan=$op:1: said $(cat err.txt)"
            [ -z "$(hidden)" ] || fail "$plan=$op:1: left $(hidden)"
        else
            [ "$status" = 137 ] || fail "$plan=$op:1: exited $status, not killed"
        fi
        find . -maxdepth 1 -name '.DEMO.txt.new-*' -delete
    done
done
"$kvtool" dump -o DEMO.txt DEMO > /dev/null || fail "a clean dump failed"
grep -qF "kvtool-text 1" DEMO.txt || fail "a clean dump wrote $(cat DEMO.txt)"
[ -z "$(hidden)" ] || fail "a clean dump left $(hidden)"
