# kvtool check --repair: the .bak copies keep the modes of the files they
# copy (an older copy of another mode included), and a file of the pair
# that is missing has no copy: an older copy of it is removed, none is made.
kvtool=$VOD_KVTOOL
umask 022
cat > damaged.txt <<'END'
kvtool-text 1
application DEMO
items
item
    item_number 1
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
mode_of() { stat -c %a "$1"; }

# Modes: 0600 and 0640, an older item copy of 0644 in the way.
"$kvtool" load damaged.txt modes > /dev/null
chmod 600 modes/DEMO.kvv
chmod 640 modes/DEMO.kvh
printf 'earlier items' > modes/DEMO.kvv.bak
chmod 644 modes/DEMO.kvv.bak
cp modes/DEMO.kvv before-items
"$kvtool" check --repair modes/DEMO > modes.out || fail "repair: $(cat modes.out)"
cmp -s before-items modes/DEMO.kvv.bak || fail "the item copy is not the item file as it was"
[ "$(mode_of modes/DEMO.kvv.bak)" = 600 ] || fail "item copy of mode $(mode_of modes/DEMO.kvv.bak)"
[ "$(mode_of modes/DEMO.kvh.bak)" = 640 ] || fail "hierarchy copy of mode $(mode_of modes/DEMO.kvh.bak)"
[ "$(mode_of modes/DEMO.kvv)" = 600 ] && [ "$(mode_of modes/DEMO.kvh)" = 640 ] ||
    fail "the files' own modes changed: $(mode_of modes/DEMO.kvv) $(mode_of modes/DEMO.kvh)"

# One file missing: the hierarchy alone, with a gap to close.
for older in with without; do
    "$kvtool" load damaged.txt "$older" > /dev/null
    rm "$older/DEMO.kvv"
    cp "$older/DEMO.kvh" "before-$older-hierarchy"
    [ "$older" = with ] && printf 'earlier items' > "$older/DEMO.kvv.bak"
    "$kvtool" check --repair "$older/DEMO" > "$older.out" 2>&1 || true
    cmp -s "before-$older-hierarchy" "$older/DEMO.kvh" && fail "$older an older copy: nothing repaired"
    cmp -s "before-$older-hierarchy" "$older/DEMO.kvh.bak" ||
        fail "$older an older copy: the hierarchy copy is not the file as it was"
    assert_missing "$older/DEMO.kvv.bak"
    assert_missing "$older/DEMO.kvv"
done
