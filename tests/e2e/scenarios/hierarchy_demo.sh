# The demo application opens in the hierarchy editor with its tree: the
# Main Screen calls the sunset, the report and a menu; the sunset calls two
# items through hotspots; the menu calls an external program, which offers
# no " Down ". Nothing is written.
source "$VOD_E2E_DIR/hierarchy_lib.sh"
"$VOD_TOOLS_DIR/make_demo" . > /dev/null
check_files DEMO
cp DEMO.kvh before.kvh
cp DEMO.kvv before.kvv

script demo.vod <<END
$open_hierarchy
expect-at 3 2 ►
expect-at 3 4 Sunset
expect-at 33 43 Sunset
expect-at 34 43 Sales report
expect-at 35 43 Programs
$(called_cell 0)
click-text   Down  
expect-at 34 3 Sunset
expect-at 33 41 ☼
expect-at 33 43 Colour chart
expect-at 34 41 ☼
expect-at 34 43 Sales report
click-text   Up   
$(called_cell 2)
click-text   Down  
expect-at 34 3 Programs
expect-at 33 43 Calendar
$(called_cell 0)
expect-not   Down  
key Esc
$end_from_main_menu
END
run_vod 0 demo.vod
same_bytes DEMO.kvh before.kvh "the demo looked at"
same_bytes DEMO.kvv before.kvv "the demo looked at"
