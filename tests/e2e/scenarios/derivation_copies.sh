# " Derive " copies the source's files byte for byte to the new ID and goes
# on into the new application's main menu.
skip_cross_file_check=1  # files of arbitrary bytes stand in for applications
head -c 456 /dev/urandom > SRC.KVV
{ printf '1'; head -c 339 /dev/zero; printf '1.1'; head -c 337 /dev/urandom; } > SRC.KVH
head -c 1000 /dev/urandom > src.kvg
# Not a file that makes NEW taken; the copy goes into it, whatever its case.
printf 'old generator data' > NEW.KVG

# The source is picked from the applications list, which opens at once.
script list.txt <<'END'
type NEW
click-text Derive
expect  Applications 
expect ID to derive from:
key Enter
expect-not  Applications 
expect-at 36 26 SRC
click-text Continue
expect  Main Menu 
key Esc
expect Application ID:
expect-at 30 23 NEW
click-text Quit
END
run_vod 0 list.txt
cmp SRC.KVV NEW.kvv || fail "NEW.kvv differs from SRC.KVV"
cmp SRC.KVH NEW.kvh || fail "NEW.kvh differs from SRC.KVH"
cmp src.kvg NEW.KVG || fail "NEW.KVG differs from src.kvg"
assert_missing NEW.kvg
assert_file_size NEW.kvs 0
# The designer's lock file (NEW.kvl) went with the designer.
assert_missing NEW.kvl
[ "$(ls | grep -ic '^new\.')" = 4 ] || fail "files of NEW: $(ls | grep -i '^new\.')"

# Typed in another case; an empty hierarchy file and no ".kvg".
head -c 228 /dev/urandom > OLD.kvv
: > OLD.kvh
script typed.txt <<'END'
type N2
click-text Derive
key Esc
key Tab
type old
click-text Continue
expect  Main Menu 
key Esc
click-text Quit
END
run_vod 0 typed.txt
cmp OLD.kvv N2.kvv || fail "N2.kvv differs from OLD.kvv"
assert_file_size N2.kvh 0
assert_missing N2.kvg

# A source with no hierarchy file: verification accepts the target without
# one, and the main menu follows.
head -c 228 /dev/urandom > BARE.kvv
sed 's/^type N2$/type N3/; s/^type old$/type bare/' typed.txt > bare.txt
run_vod 0 bare.txt
cmp BARE.kvv N3.kvv || fail "N3.kvv differs from BARE.kvv"

# A source a killed `kvtool load` left half changed: the copy is the new
# pair its record names, whole, and the source is left for its own writer
# to settle.
head -c 228 /dev/urandom > HALF.kvv
head -c 340 /dev/urandom > HALF.kvh
head -c 456 /dev/urandom > .HALF.kvv.new-Abc123
head -c 680 /dev/urandom > .HALF.kvh.new-Xyz789
# The item file's rename was taken before the kill, the hierarchy file's not.
cp .HALF.kvv.new-Abc123 new_items
mv .HALF.kvv.new-Abc123 HALF.kvv
printf '%s\n' 'vod-file-set 1' 'rename .HALF.kvv.new-Abc123 HALF.kvv' \
    'rename .HALF.kvh.new-Xyz789 HALF.kvh' 'end' > HALF.kv-change
sed 's/^type N2$/type N4/; s/^type old$/type half/' typed.txt > half.txt
run_vod 0 half.txt
cmp new_items N4.kvv || fail "N4.kvv is not the new item file"
cmp .HALF.kvh.new-Xyz789 N4.kvh || fail "N4.kvh is not the new hierarchy file"
[ -f HALF.kv-change ] && [ -f .HALF.kvh.new-Xyz789 ] || fail "the derivation settled its source"
assert_missing N4.kv-change
rm HALF.* .HALF.* new_items
