# One writer per application. While one designer has DEMO open (from
# "Continue" until it leaves it), a second one that chooses DEMO gets the
# box "This application is open in another" / "designer." and nothing
# opens, whatever case the ID is typed in; no file is touched. It can open
# another application meanwhile, and DEMO once the first has left it or
# was killed (the kernel's lock goes with its holder, nothing to clean up).
source "$VOD_E2E_DIR/items_lib.sh"
source "$VOD_E2E_DIR/lock_lib.sh"

{ item_rec 1 A.TXT Alpha "" "" a 0; item_rec 2 B.TXT Beta "" "" b 0; } > DEMO.kvv
: > DEMO.kvh
: > DEMO.kvs
item_rec 1 C.TXT Gamma "" "" g 0 > OTHER.kvv
digest() { md5sum DEMO.kvv DEMO.kvh DEMO.kvs OTHER.kvv; stat -c '%n %i %Y' DEMO.*; }

script first.vod <<END
$open_items
expect-at 5 6 Alpha
screen held.txt
hold go
$leave
END
hold_designer first.vod
digest > before.txt

busy='expect This application is open in another
expect designer.
expect Press ESCAPE to reenter the application ID.'
script second.vod <<END
type DEMO
key Tab
key Left
key Enter
$busy
snapshot second_designer.png
key Esc
expect-not This application is open in another
expect Application ID:
key Tab
key Backspace 4
type demo
click-text Continue
$busy
key Esc
key Backspace 4
type OTHER
click-text Continue
expect Main Menu
key Enter
expect-at 5 6 Gamma
key Esc
expect Main Menu
key Esc
expect Application ID:
click-text Quit
END
run_vod 0 second.vod
digest > after.txt
cmp -s before.txt after.txt || fail "the second designer touched the files: $(diff before.txt after.txt)"
[ -n "${VOD_E2E_SNAPSHOTS:-}" ] && [ -d "$VOD_E2E_SNAPSHOTS" ] && cp second_designer.png "$VOD_E2E_SNAPSHOTS"/
release_designer
designer_ended 0

# The first has left DEMO: the second opens it.
script again.vod <<END
$open_items
expect-at 5 6 Alpha
$leave
END
run_vod 0 again.vod

# A designer killed where it waits takes its lock with it.
hold_designer first.vod
kill_held_designer
run_vod 0 again.vod
