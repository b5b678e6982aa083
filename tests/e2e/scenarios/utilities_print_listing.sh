# "Print Hierarchy Info." runs the project's own ordtable and dumplist: the
# listing of the demo's hierarchy lands in DEMO-hierarchy.txt in the current
# folder and, where a print spooler is installed, goes to lp as well; the
# table between the two programs is gone afterwards.
source "$VOD_E2E_DIR/standins/install.sh"
install_designer
cp "$VOD_TOOLS_DIR/ordtable" "$VOD_TOOLS_DIR/dumplist" bin/
"$VOD_TOOLS_DIR/make_demo" . > /dev/null
mkdir spooler
cat > spooler/lp <<'END'
#!/bin/sh
# Stands in for the print spooler: keeps what it was given.
echo "$*" > lp.args
cat "$1" > lp.printed
END
chmod +x spooler/lp

script print.txt <<'END'
type DEMO
click-text Continue
click-text Utilities
expect  Utilities Menu 
key Enter
expect  Utilities Menu 
expect Print Hierarchy Info.
key Esc
expect  Main Menu 
key Esc
expect-not Unable to close the application.
click-text Quit
END
PATH="$PWD/spooler:$PATH" run_vod 0 print.txt

printf 'Kalvio application DEMO: item hierarchy%41s\n\n' "page 1" > want.txt
cat >> want.txt <<'END'
DEMO: Main Screen
    1   item     "Sunset"  PICS\sunset.pcx  actuation 'S'
        1   item     "Colour chart"  PICS\chart.pcx  icon PICS\chart.pcx  actuation 'C'  hotspot (250, 190)-(390, 290)
        2   item     "Sales report"  REPORT.TXT  actuation 'R'  hotspot (40, 320)-(600, 460)
    2   item     "Sales report"  REPORT.TXT  actuation 'R'
    3   menu     "Programs"  actuation 'P'
        1   program  "Calendar"  command "cal"  actuation 'K'

6 nodes
END
diff want.txt DEMO-hierarchy.txt > /dev/null || fail "listing: $(diff want.txt DEMO-hierarchy.txt)"
[ "$(cat lp.args)" = "./DEMO-hierarchy.txt" ] || fail "lp was given: $(cat lp.args)"
cmp -s lp.printed DEMO-hierarchy.txt || fail "lp printed something else"
assert_missing DEMO-hierarchy.table

# Without a spooler the listing is written all the same, and the designer
# says where it is.
script unprinted.txt <<'END'
type DEMO
click-text Continue
click-text Utilities
key Enter
expect No printer was found: the hierarchy
expect listing is in DEMO-hierarchy.txt.
key Esc
expect  Utilities Menu 
key Esc
key Esc
click-text Quit
END
rm DEMO-hierarchy.txt lp.args lp.printed
PATH=/usr/bin:/bin run_vod 0 unprinted.txt
cmp -s want.txt DEMO-hierarchy.txt || fail "listing without a spooler"
assert_missing lp.args

# dumplist alone, with no table from ordtable: it says so and writes nothing.
rm DEMO-hierarchy.txt
status=0
bin/dumplist /SPAWNED DEMO 2> dumplist.err || status=$?
[ "$status" = 1 ] && grep -qF "DEMO-hierarchy.table: no such file (run ordtable DEMO first)" dumplist.err ||
    fail "dumplist without a table: $status $(cat dumplist.err)"
assert_missing DEMO-hierarchy.txt
status=0
bin/ordtable > /dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "ordtable without an ID exited $status"
