# The command lines of the five programs, read alike: -h and --help print the
# usage on the standard output and exit 0, --version prints "PROGRAM
# VERSION", a wrong option says "PROGRAM: message" on the standard error and
# exits 2; --opt=value and "--" are understood, and "-" is the standard
# input or output wherever a file is taken.
bin=$(dirname "$VOD_BIN")
version=$("$VOD_BIN" --version | sed -n 's/^vod //p')
[ -n "$version" ] || fail "vod --version: $("$VOD_BIN" --version)"

#        program    a word of its usage   an operand a usage error is made of
table=(
    "vod        --play                  "
    "kvtool     check                   "
    "vevev      /SPAWNED                "
    "ordtable   ID                      "
    "dumplist   /SPAWNED                "
)
for row in "${table[@]}"; do
    read -r program word <<< "$row"
    exe=$bin/$program
    for help in -h --help --he; do
        status=0
        "$exe" $help > out.txt 2> err.txt || status=$?
        [ "$status" = 0 ] || fail "$program $help exited $status"
        head -1 out.txt | grep -q "^Usage: $program " || fail "$program $help: $(head -1 out.txt)"
        grep -qF -- "$word" out.txt || fail "$program $help lacks $word"
        grep -qF -- "-h, --help" out.txt || fail "$program $help lacks -h, --help"
        [ ! -s err.txt ] || fail "$program $help wrote to the standard error: $(cat err.txt)"
    done
    [ "$("$exe" --version)" = "$program $version" ] || fail "$program --version: $("$exe" --version)"
    for wrong in --no-such-option -Z --help=yes; do
        status=0
        "$exe" $wrong > out.txt 2> err.txt || status=$?
        [ "$status" = 2 ] || fail "$program $wrong exited $status"
        head -1 err.txt | grep -q "^$program: " || fail "$program $wrong: $(cat err.txt)"
        grep -qF "Try '$program --help'" err.txt || fail "$program $wrong: no hint"
        [ ! -s out.txt ] || fail "$program $wrong wrote to the standard output"
    done
done
# An option's value can be missing; a program that needs an ID says so.
for cmd in "vod --rows" "vevev --rows" "kvtool dump --output"; do
    status=0
    $bin/$cmd > out.txt 2> err.txt || status=$?
    [ "$status" = 2 ] || fail "$cmd exited $status"
    grep -qF "needs a value" err.txt || fail "$cmd: $(cat err.txt)"
done
for cmd in vevev ordtable dumplist "kvtool check" "kvtool"; do
    status=0
    $bin/$cmd > out.txt 2> err.txt || status=$?
    [ "$status" = 2 ] || fail "$cmd with nothing exited $status"
    grep -q "^${cmd%% *}: " err.txt || fail "$cmd: $(cat err.txt)"
done

# ordtable --help is its help, not an application named --help; "--" makes
# the next word an operand even when it looks like an option.
status=0
"$bin/ordtable" -- --help > out.txt 2> err.txt || status=$?
[ "$status" = 1 ] && grep -qF "ordtable: --help.kvv: no such file" err.txt ||
    fail "ordtable -- --help exited $status: $(cat err.txt)"
assert_missing "--help-hierarchy.table"

# kvtool: a subcommand's help, --opt=value, -o, and "-" both ways.
"$bin/kvtool" check --help | grep -qF -- "--repair" || fail "kvtool check --help"
"$bin/kvtool" help tree | grep -qF -- "--html" || fail "kvtool help tree"
"$VOD_TOOLS_DIR/make_demo" . > /dev/null
"$bin/kvtool" dump DEMO > plain.txt
"$bin/kvtool" dump --output=eq.txt DEMO > /dev/null
"$bin/kvtool" dump -o short.txt DEMO > /dev/null
"$bin/kvtool" dump --output - DEMO > dash.txt
cmp -s plain.txt eq.txt && cmp -s plain.txt short.txt && cmp -s plain.txt dash.txt ||
    fail "kvtool dump: --output=FILE, -o FILE and --output - differ from the plain dump"
mkdir again
"$bin/kvtool" load - again < plain.txt > /dev/null
cmp -s DEMO.kvv again/DEMO.kvv && cmp -s DEMO.kvh again/DEMO.kvh || fail "kvtool load - again"
"$bin/kvtool" tree --html - DEMO > page.html
assert_missing ./-
grep -q "<html" page.html || fail "kvtool tree --html - wrote no page to the standard output"
"$bin/kvtool" tree --html=page2.html DEMO > /dev/null
cmp -s page.html page2.html || fail "kvtool tree --html=FILE differs from --html -"
# An item path that starts with "-" is reached after "--".
cp DEMO.kvv ./-x.kvv
cp DEMO.kvh ./-x.kvh
"$bin/kvtool" check -- -x > out.txt || fail "kvtool check -- -x: $(cat out.txt)"
# The demo names its pictures so that their palettes apply: no note.
"$bin/kvtool" check DEMO > out.txt || fail "kvtool check DEMO: $(cat out.txt)"
! grep -q "^note:" out.txt || fail "the demo's pictures lose their palettes: $(cat out.txt)"
