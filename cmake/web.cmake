# The player compiled to WebAssembly with emscripten (preset "web"): the
# layers `vod --play` needs and the page backend (driver/web), linked into
# vod-player.js and its WebAssembly, with the fonts inside. A page opened from the file system
# cannot fetch the WebAssembly, so it goes to the page as a script too:
# vod-player-wasm.js holds it gzip-compressed in base64, which the page
# inflates (DecompressionStream) and hands to vod-player.js.

set(VOD_FONT_SOURCE_DIR /usr/share/consolefonts CACHE PATH "Where the console fonts are")
set(web_fonts ${CMAKE_BINARY_DIR}/fonts)
set(web_font_files)
foreach(font cp865-8x8.psf FullGreek-VGA8.psf)
  add_custom_command(OUTPUT ${web_fonts}/${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${web_fonts}
    COMMAND gzip -dc ${VOD_FONT_SOURCE_DIR}/${font}.gz > ${web_fonts}/${font}
    DEPENDS ${VOD_FONT_SOURCE_DIR}/${font}.gz VERBATIM)
  list(APPEND web_font_files ${web_fonts}/${font})
endforeach()
add_custom_target(vod_web_fonts DEPENDS ${web_font_files})

# clang's -Wconversion also counts sign changes, which gcc's (the desktop
# build's) does not, and on a 32-bit target the narrowing of 64-bit file
# offsets to size_t, which the player's small files never reach.
list(APPEND VOD_STRICT_WARNINGS -Wno-sign-conversion -Wno-shorten-64-to-32)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

include(cmake/layers.cmake)
vod_layer(vod_os DIR os)
target_compile_definitions(vod_os PUBLIC VOD_VERSION="${PROJECT_VERSION}")
vod_layer(vod_formats DIR formats LINKS vod_os)
# The script, its feed and its snapshots (PNG) are the headless runs' and the
# window's; the page has no scripts.
vod_layer(vod_driver DIR driver HIDE sdl script web
          EXCLUDE script.cpp script_feed.cpp snapshot.cpp LINKS vod_formats)
# The page carries its fonts uncompressed (no zlib here).
target_compile_definitions(vod_driver PRIVATE VOD_NO_ZLIB=1)
vod_layer(vod_screen DIR screen LINKS vod_driver)
vod_layer(vod_context DIR context LINKS vod_screen)
vod_layer(vod_viewer DIR viewer LINKS vod_context)
vod_layer(vod_player DIR player LINKS vod_viewer)
vod_layer(vod_items DIR items LINKS vod_viewer)
vod_layer(vod_hierarchy DIR hierarchy LINKS vod_items vod_viewer)
vod_layer(vod_generation DIR generation LINKS vod_context)
vod_layer(vod_shell DIR shell HIDE main LINKS vod_items vod_hierarchy vod_generation vod_player)
# The shared tools for the print programs, for publishing and for
# importing pictures (kvtool's import), which the designer's page runs in
# itself. The player it publishes lies in /player of the page's file system.
vod_layer(vod_toolkit DIR toolkit LINKS vod_context vod_formats)
target_include_directories(vod_toolkit SYSTEM PRIVATE /usr/include/stb)
target_compile_definitions(vod_toolkit PRIVATE VOD_MODULE_FROM_BIN="/player")
include(cmake/web_files.cmake)
vod_layer(vod_kvtool DIR kvtool HIDE main LINKS vod_toolkit)
# The generator's files for "Generate Application", written in the page.
vod_layer(vod_vevev DIR vevev HIDE main LINKS vod_toolkit)

vod_layer(vod_web DIR driver/web LINKS vod_driver)

add_executable(vod-player src/web_player.cpp)
target_compile_options(vod-player PRIVATE ${VOD_STRICT_WARNINGS})
target_link_libraries(vod-player PRIVATE vod_player vod_web)
add_dependencies(vod-player vod_web_fonts)
target_link_options(vod-player PRIVATE
  -sASYNCIFY=1
  -sMALLOC=emmalloc
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=['FS']
  -sEXPORTED_FUNCTIONS=['_main','_vod_page_idle','_vod_page_heap_used']
  --embed-file ${web_fonts}@/fonts)
set_target_properties(vod-player PROPERTIES SUFFIX ".js")

add_custom_command(TARGET vod-player POST_BUILD
  COMMAND sh -c "{ printf 'window.vodPlayerWasm = \"'; gzip -9nc vod-player.wasm | base64 -w0; printf '\";\\n'; } > vod-player-wasm.js"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  BYPRODUCTS ${CMAKE_BINARY_DIR}/vod-player-wasm.js
  VERBATIM)

# The designer for a page, and its site: the page (web/designer) with the
# designer beside it, in designer-site/.
add_executable(vod-designer src/shell/main/web_designer.cpp)
target_compile_options(vod-designer PRIVATE ${VOD_STRICT_WARNINGS})
target_link_libraries(vod-designer PRIVATE vod_shell vod_kvtool vod_vevev vod_web)
add_dependencies(vod-designer vod_web_fonts)
set(designer_page ${CMAKE_SOURCE_DIR}/web/designer)
target_link_options(vod-designer PRIVATE
  -sASYNCIFY=1
  -sASYNCIFY_IMPORTS=['__syscall_fdatasync']
  -sMALLOC=emmalloc
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','UTF8ToString','stringToUTF8','lengthBytesUTF8']
  -sEXPORTED_FUNCTIONS=['_main','_vod_page_idle','_vod_page_heap_used','_vod_page_import','_vod_page_application_files','_malloc','_free']
  --js-library ${designer_page}/fdatasync-library.js
  --embed-file ${web_fonts}@/fonts)
set_property(TARGET vod-designer APPEND PROPERTY LINK_DEPENDS ${designer_page}/fdatasync-library.js)
set_target_properties(vod-designer PROPERTIES SUFFIX ".js")
set(designer_site_files index.html designer.css designer.js folder-fs.js picked-folder.js zip.js
  play.html play.js)
list(TRANSFORM designer_site_files PREPEND ${designer_page}/ OUTPUT_VARIABLE designer_site_sources)
# The screen's script and look, shared with the player's page, under the
# names the published site gives them.
# The designer's WebAssembly goes gzip-compressed (the page inflates it);
# the player's files are what the page publishes, and plays, with.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/designer-site/index.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/designer-site
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${designer_site_sources}
    $<TARGET_FILE_DIR:vod-designer>/vod-designer.js
    $<TARGET_FILE_DIR:vod-player>/vod-player.js $<TARGET_FILE_DIR:vod-player>/vod-player-wasm.js
    ${CMAKE_BINARY_DIR}/designer-site
  COMMAND sh -c "gzip -9nc vod-designer.wasm > designer-site/vod-designer.wasm.gz"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/screen.js
    ${CMAKE_BINARY_DIR}/designer-site/vod-screen.js
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/page.css
    ${CMAKE_BINARY_DIR}/designer-site/vod-page.css
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS vod-designer vod-player ${designer_site_sources} ${CMAKE_SOURCE_DIR}/web/screen.js
    ${CMAKE_SOURCE_DIR}/web/page.css
  VERBATIM)
add_custom_target(vod_designer_site ALL DEPENDS ${CMAKE_BINARY_DIR}/designer-site/index.html)
