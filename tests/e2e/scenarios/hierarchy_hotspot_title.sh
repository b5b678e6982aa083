# While a hotspot is drawn from the hierarchy editor, the window's title
# shows the crosshair's position and, once the first corner is set, the
# rectangle with its size in screen pixels; the title comes back when the
# marking ends. While an application is open, the title names it.
source "$VOD_E2E_DIR/hierarchy_lib.sh"
"$VOD_TOOLS_DIR/pcx_tool" CITY.PCX 640 480 bands > /dev/null
item 1 CITY.PCX City refs=1 > DEMO.kvv
item 2 X.PCX Extra refs=0 >> DEMO.kvv
node 1 1 "VIEWABLE ITEM" > DEMO.kvh

script title.vod <<END
expect-title vod
$open_hierarchy
$(called_cell 0)
click-text   Down  
click-text   Add   
key Tab
key Down
key Enter
click-text Hotspot 
expect-title Hotspot: 0,0
key Right 3
key Down 2
expect-title Hotspot: 3,2
click 10 10
expect-title Hotspot: 10,10 – 10,10, 1 x 1
click 50 40
expect-title Hotspot: 10,10 – 50,40, 41 x 31
click-text Continue
expect-title vod – DEMO
key Esc
key Esc
expect Main Menu
expect-title vod – DEMO
key Esc
expect-title vod
key Right
key Enter
END
run_vod 0 title.vod
