# kvtool dump writes both files as one text document; kvtool load writes
# them back byte for byte, for the demo, for files of arbitrary bytes of any
# length (damaged keys, bytes behind terminators, partial records), and
# from the standard input. Output files are written whole or not at all.
skip_cross_file_check=1  # files of arbitrary bytes stand in for applications
kvtool=$VOD_KVTOOL
"$VOD_TOOLS_DIR/make_demo" demo > /dev/null

round_trip() {  # FOLDER ID
    rm -rf back
    "$kvtool" dump --output "$2.txt" "$1/$2" || fail "dump of $1/$2"
    "$kvtool" load "$2.txt" back > /dev/null || fail "load of $2.txt"
    for ext in kvv kvh; do
        cmp -s "$1/$2.$ext" "back/$2.$ext" || fail "$2.$ext differs after the round trip"
    done
}
round_trip demo DEMO
grep -qF 'application "DEMO"' DEMO.txt || fail "no application line"
grep -qF '    key                   "11"' DEMO.txt || fail "no key line"

# Arbitrary bytes: 40 applications of every length up to a few records.
mkdir junk
for i in $(seq 1 40); do
    head -c $((i * 97 % 1500)) /dev/urandom > "junk/J$i.kvv"
    head -c $((i * 173 % 2400)) /dev/urandom > "junk/J$i.kvh"
    round_trip junk "J$i"
done

# Through a pipe, into the current folder.
mkdir piped && cd piped
"$kvtool" dump ../demo/DEMO | "$kvtool" load - > load.out || fail "piped load"
cmp -s DEMO.kvh ../demo/DEMO.kvh && cmp -s DEMO.kvv ../demo/DEMO.kvv || fail "piped round trip"
cd ..

# A folder in the way of one file: neither is written.
mkdir blocked blocked/DEMO.kvh
printf 'old' > blocked/DEMO.kvv
status=0
"$kvtool" load DEMO.txt blocked > blocked.out 2>&1 || status=$?
[ "$status" = 1 ] && grep -qF "blocked/DEMO.kvh: not a regular file" blocked.out ||
    fail "load over a folder: $status $(cat blocked.out)"
[ "$(cat blocked/DEMO.kvv)" = old ] || fail "the item file was written all the same"

# A damaged text form names its line and writes nothing.
sed 's/^    item_ref              1$/    item_ref              one/' DEMO.txt > bad.txt
mkdir fresh
status=0
"$kvtool" load bad.txt fresh > bad.out 2>&1 || status=$?
[ "$status" = 1 ] && grep -qE '^kvtool: bad.txt:[0-9]+: field "item_ref" takes a whole number' bad.out ||
    fail "damaged form: $status $(cat bad.out)"
[ -z "$(ls fresh)" ] || fail "a damaged form wrote files"

# dump --output refuses to write over a folder.
mkdir out.txt
status=0
"$kvtool" dump --output out.txt demo/DEMO > out.err 2>&1 || status=$?
[ "$status" = 1 ] && grep -qF "out.txt: not a regular file" out.err || fail "dump over a folder"

# The example of the guide's kvtool page is what a dump writes: loaded and
# dumped again, it comes back line for line.
guide=$VOD_E2E_DIR/../../doc/kvtool.md
sed -n '/^    # The files of the Kalvio application DEMO/,$p' "$guide" |
    awk '/^[^ ]/ { exit } { print }' | sed 's/^    //' |
    sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' > example.txt
mkdir example
"$kvtool" load example.txt example > /dev/null || fail "the guide's example does not load"
(cd example && "$kvtool" dump DEMO) > example_again.txt
diff example.txt example_again.txt > /dev/null || fail "the guide's example: $(diff example.txt example_again.txt)"
