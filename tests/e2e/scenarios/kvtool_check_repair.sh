# kvtool check reports each damage on a line of its own, naming the file, the
# record and the field; --repair copies both files to .bak, mends what has a
# sound answer, prints every change, and leaves the rest as it was. The
# damaged application is written from its text form.
skip_cross_file_check=1  # the damage with no sound answer stays on purpose
kvtool=$VOD_KVTOOL
long=$(printf '1%.0s' $(seq 102))
cat > damaged.txt <<END
kvtool-text 1
application DAMAGED
items
item
    item_number 1
    item_path "PICS\\\\CITY.PCX"
    button_text "City"
    reference_count 5
end
item
    item_number 7
    item_path "REPORT.TXT"
    button_text "Report"
end
item
    item_number 3
    item_path "OLD.TXT"
    flags 0x40
end
item partial 50
    item_number 4
end
hierarchy
node
    key "1"
    item_ref 1
    name "VIEWABLE ITEM"
end
node
    key "11"
    item_ref 1
    name "VIEWABLE ITEM"
    hotspot_left 10
    hotspot_top 10
    hotspot_right 5
    hotspot_bottom 20
end
node
    key "2"
    name "Tools"
    hotspot_left 1
    hotspot_top 1
    hotspot_right 2
    hotspot_bottom 2
end
node
    key "4"
    name "Late"
end
node
    key "5"
    item_ref -1
    name "Run"
    command "RUN.EXE"
end
node
    key "51"
    name "Below"
end
node
    key "6"
    item_ref 9
    name "VIEWABLE ITEM"
end
node
    key "7"
    item_ref 3
    name "VIEWABLE ITEM"
end
node
    key "2#"
    name "Odd"
end
node
    key "2"
    name "Again"
end
node
    key "$long"
    name "Deep"
end
node
    key "91"
    name "Lost"
end
node partial 10
    key "8"
end
END
mkdir -p app/pics
# The picture and the report the live items name are there.
: > app/pics/city.pcx
: > app/REPORT.TXT
"$kvtool" load damaged.txt app > load.out || fail "load: $(cat load.out)"
# The designer's names in another case are found as it finds them.
mv app/DAMAGED.kvv app/damaged.KVV
cp app/damaged.KVV before.kvv
cp app/DAMAGED.kvh before.kvh

status=0
"$kvtool" check app/Damaged > check.out 2> check.err || status=$?
[ "$status" = 1 ] || fail "check exited $status"
cat > want.out <<'END'
app/damaged.KVV: record 1, reference_count: 5, while 2 live viewable item nodes name the item
app/damaged.KVV: record 2, item_number: 7 differs from its place, 2
app/damaged.KVV: record 4: a trailing partial record of 50 of 228 bytes
app/DAMAGED.kvh: record 2, hotspot: (10, 10)-(5, 20): left is greater than right
app/DAMAGED.kvh: record 3, hotspot: (1, 1)-(2, 2) on a node called from the Main Screen, not from a viewable item
app/DAMAGED.kvh: record 4, key: "4" follows a gap among the called items of the Main Screen: no position 3
app/DAMAGED.kvh: record 6, key: "51" is a node below the external program "5" (record 5)
app/DAMAGED.kvh: record 7, item_ref: names item 9, which the item file does not hold
app/DAMAGED.kvh: record 8, item_ref: names item 3, which is deleted
app/DAMAGED.kvh: record 9, key: "2#" holds a character outside the digit alphabet 1-9, a-z
app/DAMAGED.kvh: record 10, key: "2" is the key of record 3 too: two live records with one key
app/DAMAGED.kvh: record 11, key: longer than 101 characters (no terminator in its 102 bytes)
app/DAMAGED.kvh: record 12, key: "91": its calling item "9" has no live record
app/DAMAGED.kvh: record 13: a trailing partial record of 10 of 340 bytes
note: app/damaged.KVV: record 1, item_path "PICS\\CITY.PCX": shown without its own palette: name it .pcx to apply it
Damaged: 14 findings, 6 of them mended by kvtool check --repair
END
diff want.out check.out > /dev/null || fail "check printed: $(diff want.out check.out)"
cmp -s before.kvv app/damaged.KVV && cmp -s before.kvh app/DAMAGED.kvh || fail "check changed a file"

# A folder where a copy would go: the repair stops before changing anything.
mkdir app/DAMAGED.kvh.bak
status=0
"$kvtool" check --repair app/Damaged > refused.out 2> refused.err || status=$?
[ "$status" = 1 ] || fail "refused repair exited $status"
grep -qF "app/DAMAGED.kvh.bak: not a regular file: left alone" refused.err ||
    fail "refusal: $(cat refused.err)"
cmp -s before.kvv app/damaged.KVV && cmp -s before.kvh app/DAMAGED.kvh || fail "a refused repair changed a file"
rmdir app/DAMAGED.kvh.bak

status=0
"$kvtool" check --repair app/Damaged > repair.out 2> repair.err || status=$?
[ "$status" = 1 ] || fail "repair exited $status: $(cat repair.err)"
{
    sed -n '1,15p' want.out
    cat <<'END'
repaired: app/damaged.KVV: record 1, reference_count: 5 recounted to 2
repaired: app/damaged.KVV: record 4: trailing partial record of 50 bytes cut off
repaired: app/DAMAGED.kvh: record 2, hotspot: (10, 10)-(5, 20) cleared
repaired: app/DAMAGED.kvh: record 3, hotspot: (1, 1)-(2, 2) cleared
repaired: app/DAMAGED.kvh: record 4, key: "4" renumbered to "3" to close a gap
repaired: app/DAMAGED.kvh: record 5, key: "5" renumbered to "4" to close a gap
repaired: app/DAMAGED.kvh: record 6, key: "51" renumbered to "41" to close a gap
repaired: app/DAMAGED.kvh: record 7, key: "6" renumbered to "5" to close a gap
repaired: app/DAMAGED.kvh: record 8, key: "7" renumbered to "6" to close a gap
repaired: app/DAMAGED.kvh: record 12, key: "91" renumbered to "81" to close a gap
repaired: app/DAMAGED.kvh: record 13: trailing partial record of 10 bytes cut off
Damaged: 11 changes (the files as they were are in app/damaged.KVV.bak and app/DAMAGED.kvh.bak); 8 findings have no sound answer and are left:
left: app/damaged.KVV: record 2, item_number: 7 differs from its place, 2
left: app/DAMAGED.kvh: record 6, key: "41" is a node below the external program "4" (record 5)
left: app/DAMAGED.kvh: record 7, item_ref: names item 9, which the item file does not hold
left: app/DAMAGED.kvh: record 8, item_ref: names item 3, which is deleted
left: app/DAMAGED.kvh: record 9, key: "2#" holds a character outside the digit alphabet 1-9, a-z
left: app/DAMAGED.kvh: record 10, key: "2" is the key of record 3 too: two live records with one key
left: app/DAMAGED.kvh: record 11, key: longer than 101 characters (no terminator in its 102 bytes)
left: app/DAMAGED.kvh: record 12, key: "81": its calling item "8" has no live record
END
} > want_repair.out
diff want_repair.out repair.out > /dev/null || fail "repair printed: $(diff want_repair.out repair.out)"
cmp -s before.kvv app/damaged.KVV.bak && cmp -s before.kvh app/DAMAGED.kvh.bak || fail "the copies differ from the files as they were"
assert_file_size app/damaged.KVV $((3 * 228))
assert_file_size app/DAMAGED.kvh $((12 * 340))
# Only the mended bytes changed: the item's count, two hotspots, six keys.
cmp -l before.kvv app/damaged.KVV 2> /dev/null | awk '{print $1}' | tr '\n' ' ' > changed.kvv || true
[ "$(cat changed.kvv)" = "223 " ] || fail "item file bytes changed at: $(cat changed.kvv)"
changed_records=$(cmp -l before.kvh app/DAMAGED.kvh 2> /dev/null | awk '{print int(($1 - 1) / 340) + 1}' | sort -nu | tr '\n' ' ' || true)
[ "$changed_records" = "2 3 4 5 6 7 8 12 " ] || fail "hierarchy records changed: $changed_records"

# A second repair has nothing left to mend and writes nothing.
rm app/*.bak
"$kvtool" check --repair app/Damaged > again.out || true
grep -qF "Damaged: 0 changes; 8 findings have no sound answer" again.out || fail "again: $(cat again.out)"
assert_missing app/DAMAGED.kvh.bak

# A sound application: nothing found, status 0; usage errors: status 2.
"$kvtool" load - sound > /dev/null <<'END'
kvtool-text 1
application SOUND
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
"$kvtool" check sound/SOUND > sound.out || fail "sound: $(cat sound.out)"
[ "$(cat sound.out)" = "SOUND: no damage found" ] || fail "sound: $(cat sound.out)"
for args in "check" "check a b" "check --fix A" "frobnicate A" "check ../.."; do
    status=0
    # shellcheck disable=SC2086
    "$kvtool" $args > /dev/null 2>&1 || status=$?
    [ "$status" = 2 ] || fail "kvtool $args exited $status"
done
"$kvtool" --help | grep -qF "kvtool check [-r|--repair] [DIR/]ID" || fail "no help"
"$kvtool" check --help | grep -qF -- "--repair" || fail "no help for check"
status=0
"$kvtool" check NONE > none.out 2>&1 || status=$?
[ "$status" = 1 ] && grep -qF "NONE.kvv: no such file" none.out || fail "no application: $status $(cat none.out)"

# IDs keep the designer's rule: at most 8 characters, and one too long is
# named as such, never as a file that is not regular.
long_id=$(printf 'A%.0s' $(seq 300))
status=0
"$kvtool" check "$long_id" > long.out 2>&1 || status=$?
[ "$status" = 2 ] && grep -qF "$long_id is too long" long.out || fail "check of a long ID: $status $(head -c 400 long.out)"
printf 'kvtool-text 1\napplication %s\nitems\nhierarchy\n' "$long_id" > long.txt
status=0
"$kvtool" load long.txt > long.out 2>&1 || status=$?
[ "$status" = 1 ] && grep -qF "is too long" long.out && ! grep -qF "not a regular file" long.out ||
    fail "load of a long ID: $status $(head -c 400 long.out)"
assert_missing "$long_id.kvv"
