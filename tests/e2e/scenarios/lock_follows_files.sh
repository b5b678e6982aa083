# The writer lock belongs to the files, not to a name or a lock file:
#  - folder a/, whose DEMO.kvv and DEMO.kvh are links to b/'s, is the same
#    application as b/: while a designer in b/ has DEMO open, `kvtool load`
#    in a/ says so and writes nothing, and the designer's save lands;
#  - removing DEMO.kvl while a designer holds it lets no second writer in;
#  - a designer that cannot open the application's files gives the lock
#    back while its box is still up;
#  - " Derive " into an ID another designer opened meanwhile is refused
#    with the second designer's box, and that designer's files are
#    untouched;
#  - the lock file goes with the designer that leaves;
#  - a lock kvtool holds is shown to the designer as kvtool's.
source "$VOD_E2E_DIR/items_lib.sh"
source "$VOD_E2E_DIR/lock_lib.sh"
kvtool=$VOD_TOOLS_DIR/kvtool
top=$PWD
busy='expect This application is open in another
expect designer.
expect Press ESCAPE to reenter the application ID.'

mkdir a b
(cd b && { item_rec 1 A.TXT Alpha "" "" a 0; item_rec 2 B.TXT Beta "" "" b 0; } > DEMO.kvv && : > DEMO.kvh && : > DEMO.kvs)
ln -s ../b/DEMO.kvv a/DEMO.kvv
ln -s ../b/DEMO.kvh a/DEMO.kvh
"$kvtool" dump --output "$top/form.txt" b/DEMO > /dev/null

cd b
script change.vod <<END
$open_items
click-text  Change 
click-cell 5 20
type X
key Enter
screen held.txt
hold go
click-text   Save  
expect-at 58 20  Search 
key Esc
$leave
END
hold_designer change.vod
status=0
"$kvtool" load "$top/form.txt" "$top/a" > "$top/load.out" 2> "$top/load.err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$top/load.err")" = "kvtool: DEMO is open in a designer" ] ||
    fail "kvtool load through the links: $status $(cat "$top/load.err")"
# Its lock file gone, DEMO is still held.
rm DEMO.kvl
status=0
"$kvtool" check --repair DEMO > /dev/null 2> "$top/repair.err" || status=$?
[ "$status" = 1 ] && grep -qF "kvtool: DEMO is open in a designer" "$top/repair.err" ||
    fail "kvtool check --repair after DEMO.kvl was removed: $status $(cat "$top/repair.err")"
release_designer
designer_ended 0
"$kvtool" dump DEMO | grep -q '"AlphaX"' || fail "the designer's save is not in DEMO.kvv"
[ -L "$top/a/DEMO.kvv" ] || fail "the link was replaced"
assert_missing DEMO.kvl
cd "$top"

# A designer whose application file cannot be opened lets go of the lock
# before it shows why.
mkdir c && cd c
item_rec 1 A.TXT Alpha "" "" a 0 > DEMO.kvv
: > DEMO.kvh
mkdir DEMO.kvs
script unable.vod <<END
$(printf 'type DEMO\nkey Tab\nkey Left\nkey Enter')
expect Unable to access the application
screen held.txt
hold go
key Esc
expect Application ID:
click-text Quit
END
hold_designer unable.vod
assert_missing DEMO.kvl
"$kvtool" dump --output form.txt DEMO > /dev/null
rmdir DEMO.kvs
"$kvtool" load form.txt > /dev/null 2> load.err || fail "kvtool load beside the box: $(cat load.err)"
release_designer
designer_ended 0
cd "$top"

# " Derive " into NEW while another designer opens NEW.
mkdir d && cd d
item_rec 1 A.TXT Alpha "" "" a 0 > SRC.kvv
: > SRC.kvh
script derive.vod <<END
type NEW
click-text Derive
expect ID to derive from:
key Esc
key Tab
type SRC
screen held.txt
hold go
click-text Continue
$busy
snapshot derive_refused.png
key Esc
key Esc
expect Application ID:
click-text Quit
END
hold_designer derive.vod
deriving_pid=$held_pid
script other.vod <<END
$(to_main_menu NEW)
screen held2.txt
hold go2
$end_from_main_menu
END
VOD_DISPLAY=headless "$VOD_BIN" --script other.vod > other.out 2> other.err &
other_pid=$!
tries=0
until [ -f held2.txt ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 1500 ] || fail "the other designer did not reach its wait"
    sleep 0.02
done
digest() { md5sum NEW.*; stat -c '%n %i %s' NEW.*; }
digest > before.txt
held_pid=$deriving_pid
release_designer
designer_ended 0
digest > after.txt
cmp -s before.txt after.txt || fail "the derivation touched NEW's files: $(diff before.txt after.txt)"
: > go2
wait "$other_pid" || fail "the other designer: $(cat other.err)"
assert_file_size NEW.kvv 0
[ -n "${VOD_E2E_SNAPSHOTS:-}" ] && [ -d "$VOD_E2E_SNAPSHOTS" ] && cp derive_refused.png "$VOD_E2E_SNAPSHOTS"/
assert_missing NEW.kvl
cd "$top"

# A lock a kvtool command holds is shown to the designer as kvtool's. The
# command is played by a small program that takes the lock as kvtool takes
# it (its names in the abstract socket space and the lock file), for as
# long as the scenario needs.
mkdir e && cd e
item_rec 1 A.TXT Alpha "" "" a 0 > DEMO.kvv
: > DEMO.kvh
python3 - > /dev/null 2>&1 <<'END' &
import fcntl, os, socket, time
st = os.stat(".")
key = "\0vod-lock %d %d DEMO" % (st.st_dev, st.st_ino)
names = []
for name in (key, key + " kvtool"):
    s = socket.socket(socket.AF_UNIX)
    s.bind(name)
    names.append(s)
fd = os.open("DEMO.kvl", os.O_RDWR | os.O_CREAT)
fcntl.flock(fd, fcntl.LOCK_EX)
os.write(fd, b"vod-lock kvtool %d\n" % os.getpid())
open("taken", "w").close()
for _ in range(3000):
    if os.path.exists("go"):
        break
    time.sleep(0.02)
END
holder=$!
tries=0
until [ -f taken ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 1500 ] || fail "the stand-in for kvtool did not take the lock"
    sleep 0.02
done
script kvtool_holds.vod <<END
$(printf 'type DEMO\nkey Tab\nkey Left\nkey Enter')
expect This application is being changed by
expect kvtool.
expect Press ESCAPE to reenter the application ID.
key Esc
expect Application ID:
click-text Quit
END
run_vod 0 kvtool_holds.vod
: > go
wait "$holder"
cd "$top"
