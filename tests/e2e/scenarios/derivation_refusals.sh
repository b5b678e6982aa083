# Derivation refuses taken and empty targets, missing sources and IDs that
# cannot name a file here, and reports a copy that fails; nothing is made.
skip_cross_file_check=1  # files of arbitrary bytes stand in for applications
head -c 228 /dev/urandom > SRC.kvv
head -c 100 /dev/urandom > SRC.kvg

# Any one of the application's files makes an ID taken, whatever its case.
script taken.txt <<'END'
type DEMO
click-text Derive
expect This ID already exists.
key Esc
expect-not ID to derive from:
expect Application ID:
key Esc
expect Application ID:
click-text Quit
END
for taken in DEMO.kvo demo.KVH Demo.kvs DEMO.KVV; do
    : > "$taken"
    run_vod 0 taken.txt
    [ "$(ls | grep -ci '^demo\.')" = 1 ] || fail "files of DEMO: $(ls | grep -i '^demo\.')"
    rm "$taken"
done

script empty.txt <<'END'
click-text Derive
expect Enter an ID for your derived application.
key Esc
click-text Quit
END
run_vod 0 empty.txt

# A source that does not exist; the " Escape " button leaves the box.
script missing.txt <<'END'
type NEW
click-text Derive
key Esc
key Tab
type NOPE
click-text Continue
expect Enter an existing application ID to derive
expect from.
key Esc
expect ID to derive from:
key Tab
click-text  Escape 
expect-not ID to derive from:
click-text Quit
END
run_vod 0 missing.txt

# Characters a file name here may not hold stop the copy, even for sources
# whose ".kvv" exists.
head -c 228 /dev/urandom > 'A>B.kvv'
head -c 228 /dev/urandom > 'A|B.kvv'
mkdir A && head -c 228 /dev/urandom > A/B.kvv
for source in 'A>B' 'A|B' 'A/B'; do
    script bad.txt <<END
type NEW
click-text Derive
key Esc
key Tab
type $source
click-text Continue
expect Unable to copy file specifications.
key Enter
expect ID to derive from:
key Esc
expect Application ID:
click-text Quit
END
    run_vod 0 bad.txt
done
assert_missing B.kvv
assert_missing nul
[ -z "$(ls | grep -i '^new\.')" ] || fail "files of NEW: $(ls | grep -i '^new\.')"

# A copy that fails (the ".kvg" cannot be written) is reported; what was
# copied before stays.
mkdir NEW.kvg
script fails.txt <<'END'
type NEW
click-text Derive
key Esc
key Tab
type SRC
click-text Continue
expect Unable to copy file specifications.
key Esc
expect ID to derive from:
key Esc
expect Application ID:
click-text Quit
END
run_vod 0 fails.txt
cmp SRC.kvv NEW.kvv || fail "NEW.kvv differs from SRC.kvv"
assert_missing NEW.kvs
