# The typical road from an empty folder: DEMO is created, CITY.PCX added as
# item 1; the hierarchy, still empty, opens straight in add mode; item 1 is
# placed under the Main Screen (key "1", reference count 1); a menu is
# added under item 1 and given a hotspot drawn on CITY.PCX in change mode;
# "Generate Application" hands DEMO to the generator. Both files are
# compared byte for byte after each step.
source "$VOD_E2E_DIR/hierarchy_lib.sh"
source "$VOD_E2E_DIR/standins/install.sh"
install_designer vevev
"$VOD_TOOLS_DIR/pcx_tool" CITY.PCX 640 480 bands > /dev/null

script items.vod <<END
$(to_main_menu DEMO)
key Enter
type City lights
key Enter
type CITY.PCX
key Enter
key Enter
key Enter
click-text Continue
key Esc
$end_from_main_menu
END
run_vod 0 items.vod
item 1 CITY.PCX "City lights" > want.kvv
same_bytes DEMO.kvv want.kvv "item 1 added"
assert_file_size DEMO.kvh 0

script first.vod <<END
$open_hierarchy
expect-at 0 67 mode: add
expect-at 1 32  Viewable Items 
expect-at 3 4 City lights
expect-at 30 1 Main Screen
expect-at 30 41 Level:
expect-at 30 48 0
expect-at 32 1 Calling Item:
expect-at 34 3 Main Screen
expect-not    Up   
key Tab
key Enter
expect-at 33 43 City lights
expect   Undo  
expect Continue
expect-not   Down  
click-text Continue
expect-at 3 2 ►
expect-at 33 43 City lights
key Esc
expect-not mode: add
expect   Add   
expect  Change 
key Esc
$end_from_main_menu
END
run_vod 0 first.vod
item 1 CITY.PCX "City lights" refs=1 > want.kvv
node 1 1 "VIEWABLE ITEM" > want.kvh
same_bytes DEMO.kvv want.kvv "item 1 under the Main Screen"
same_bytes DEMO.kvh want.kvh "item 1 under the Main Screen"
check_files DEMO

script menu.vod <<END
$open_hierarchy
expect-not mode: add
$(called_cell 0)
click-text   Down  
expect-at 30 1 Level:
expect-at 30 8 0
expect-at 30 48 1
expect-at 34 3 City lights
click-text   Add   
click-text   Menu  
expect Menu Definition
type Tours
click-text Continue
expect-at 33 43 Tours
key Esc
$(called_cell 0)
click-text  Change 
expect Menu Definition
expect Tours
key Esc
expect-at 0 67 mode: change 
click-text Hotspot 
expect   Save  
click 100 100
click 300 200
snapshot road_hotspot.png
click-text   Save  
expect-at 33 41 ☼
expect-at 33 43 Tours
key Esc
expect-not mode: change
click-text   Up   
expect-at 34 3 Main Screen
key Esc
expect Main Menu
click-text Generate Application
expect no such text
END
run_vod 0 menu.vod
node 11 0 Tours hotspot=100,100,300,200 >> want.kvh
same_bytes DEMO.kvv want.kvv "the menu with its hotspot"
same_bytes DEMO.kvh want.kvh "the menu with its hotspot"
check_files DEMO
[ "$(cat calls.log)" = "$bin_dir/vevev DEMO /SPAWNED open=0" ] \
    || fail "generator started as: $(cat calls.log)"
