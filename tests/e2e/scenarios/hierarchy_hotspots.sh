# Hotspots through the viewer: at the Main Screen none can be had; under a
# picture and under a report, an item chosen in add mode and marked is
# stored at once with its rectangle, and leaving the viewer without marking
# keeps it pending; in change mode a hotspot is drawn anew on the picture
# (the old one removed first) and removed on the report, rewriting only that record. Both files are
# compared after each run.
source "$VOD_E2E_DIR/hierarchy_lib.sh"
"$VOD_TOOLS_DIR/pcx_tool" CITY.PCX 640 480 bands > /dev/null
printf 'Notes on the harbour\nSecond line\n' > NOTES.TXT

items() { item 1 CITY.PCX City "refs=$1"; item 2 NOTES.TXT Notes "refs=$2"; item 3 X.PCX Extra "refs=$3"; }
items 1 1 0 > DEMO.kvv
{ node 1 1 "VIEWABLE ITEM"; node 2 2 "VIEWABLE ITEM"; } > DEMO.kvh
cp DEMO.kvh want.kvh

script add.vod <<END
$open_hierarchy
click-text   Add   
click-text Hotspot 
expect The calling item must be a viewable
expect item to define hotspots.
key Esc
$(called_cell 0)
click-text   Down  
expect-at 34 3 City
click-text Hotspot 
expect Choose a viewable item, menu, or external
expect program to call with a hotspot.
key Esc
key Tab
key Down 2
key Enter
expect-at 33 43 Extra
click-text Hotspot 
expect Continue
key Esc
expect-at 33 43 Extra
expect   Undo  
click-text Hotspot 
click 10 10
click 50 40
click-text Continue
expect-at 33 41 ☼
expect-at 33 43 Extra
expect-not   Undo  
click-text   Up   
$(called_cell 1)
click-text   Down  
expect-at 34 3 Notes
key Tab
key Enter
click-text Hotspot 
click 16 8
click 200 24
click-text Continue
expect-at 33 41 ☼
expect-at 33 43 City
key Esc
key Esc
$end_from_main_menu
END
run_vod 0 add.vod
{ node 11 3 "VIEWABLE ITEM" hotspot=10,10,50,40; node 21 1 "VIEWABLE ITEM" hotspot=16,8,200,24; } >> want.kvh
items 2 1 1 > want.kvv
same_bytes DEMO.kvh want.kvh "hotspots in add mode"
same_bytes DEMO.kvv want.kvv "hotspots in add mode"
check_files DEMO

# Change mode: the report's hotspot removed, the picture's drawn anew.
script change.vod <<END
$open_hierarchy
$(called_cell 1)
click-text   Down  
click-text  Change 
$(called_cell 0)
click-text Hotspot 
expect  Remove 
click-text  Remove 
click-text   Save  
expect-at 33 43 City
expect-not ☼
key Esc
click-text   Up   
$(called_cell 0)
click-text   Down  
click-text  Change 
$(called_cell 0)
click-text Hotspot 
click-text  Remove 
click 200 150
click 400 300
click-text   Save  
expect-at 33 41 ☼
key Esc
key Esc
$end_from_main_menu
END
run_vod 0 change.vod
{ node 1 1 "VIEWABLE ITEM"; node 2 2 "VIEWABLE ITEM"; node 11 3 "VIEWABLE ITEM" hotspot=200,150,400,300; node 21 1 "VIEWABLE ITEM"; } > want.kvh
same_bytes DEMO.kvh want.kvh "hotspots in change mode"
same_bytes DEMO.kvv want.kvv "hotspots in change mode"
check_files DEMO
