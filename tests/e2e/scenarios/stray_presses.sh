# A press outside every pointing area chooses nothing: not the focused
# button of a bar, not "Continue" of the abandon-changes question. Typing in
# the change editor raises changes pending; a starting line typed as letters
# shows as what was stored; an item number past 16 bits shows as stored.
source "$VOD_E2E_DIR/items_lib.sh"

# The selection with the focus on "  Quit  ": a press on empty screen does
# not end the designer, which goes on to open the application.
script quit.vod <<END
type DEMO
key Tab
expect-at 58 70   Quit  
click-cell 3 3
click-cell 40 2
expect Application ID:
click-text Continue
expect  Main Menu 
key Esc
click-text   Quit  
END
run_vod 0 quit.vod
[ -f DEMO.kvv ] || fail "a press outside every area ended the designer"
rm -f DEMO.kv?

# Items 1 to 39 999 deleted, item 40 000 a report at line 42.
python3 - <<'PY'
import struct
def rec(n, path, button, line, flags):
    f = lambda t, w: t.encode().ljust(w, b'\0')
    return (struct.pack('<i', n) + f(path, 61) + f(button, 41) + f('', 61) + f('', 41)
            + b'\0\0' + struct.pack('<iiii', line, 0, 0, 0) + bytes([flags]) + b'\0')
with open('DEMO.kvv', 'wb') as out:
    for n in range(1, 40000):
        out.write(rec(n, 'X.TXT', 'gone', 0, 0x40))
    out.write(rec(40000, 'R.TXT', 'Report', 42, 0))
PY
cp DEMO.kvv before.kvv

# Browse and change: stray presses on a bar wait do nothing, also in the
# abandon-changes question, whose "Continue" has the focus.
script change.vod <<END
$open_items
expect-at 1 14 40000
expect-not -25536
click-cell 3 75
expect-at 5 6 Report
expect-not Do you wish to delete this item?
click-text  Change 
type ZZ
key Enter
expect-not  Search 
key Tab
click-cell 3 75
expect-not Additions or changes
key Esc
expect Additions or changes have been made.
click-cell 3 75
expect Additions or changes have been made.
click-text  Escape 
expect-at 5 6 ReportZZ
key Esc
click-text Continue
expect-at 5 6 Report
expect-not ReportZZ
$leave
END
run_vod 0 change.vod
cmp -s DEMO.kvv before.kvv || fail "a stray press or an abandoned edit reached the item file"

# Typing, abandoning and then deleting writes the stored record, marked
# deleted, not the typed text.
script delete.vod <<END
$open_items
click-text  Change 
type ZZ
key Enter
key Esc
click-text Continue
click-text  Delete 
expect Do you wish to delete this item?
click-text   Yes   
expect The last viewable item has been deleted.
key Esc
$end_from_main_menu
END
run_vod 0 delete.vod
python3 - <<'PY' || fail "the deleted record is not the stored one"
data = open('DEMO.kvv', 'rb').read()
rec = data[39999 * 228:]
assert rec[65:72] == b'Report\0', rec[65:72]
assert rec[226] == 0x40, rec[226]
PY
cp before.kvv DEMO.kvv

# A starting line typed as letters is stored as 0 and shown as stored.
script letters.vod <<END
$open_items
click-text  Change 
key End
click-text  Erase  
type abc
key Enter
click-text   Save  
expect-not abc
expect-at 16 6 Report starting line:
expect-not 42
key Esc
$leave
END
run_vod 0 letters.vod
python3 - <<'PY' || fail "the starting line was not stored as 0"
import struct
data = open('DEMO.kvv', 'rb').read()
rec = data[39999 * 228:]
assert struct.unpack_from('<i', rec, 210)[0] == 0, struct.unpack_from('<i', rec, 210)
assert rec[65:71] == b'Report'
PY
