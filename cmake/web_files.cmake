# The page's own code (web/ at the top of the sources) built into the shared tools (publishing),
# which writes it into every site it publishes: each file turned into bytes
# of a C++ source (cmake/embed_web.cmake), made again whenever it changes.
# The designer's icon goes along, as the favicon of a site whose
# application has no icon of its own.
set(VOD_WEB_FILES player.html page.css screen.js player.js ../data/icons/vod-48.png)
set(web_files_source ${CMAKE_BINARY_DIR}/generated/web_files.cpp)
set(web_file_paths)
foreach(file ${VOD_WEB_FILES})
  list(APPEND web_file_paths ${CMAKE_SOURCE_DIR}/web/${file})
endforeach()
string(REPLACE ";" "," web_file_list "${VOD_WEB_FILES}")
add_custom_command(OUTPUT ${web_files_source}
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${CMAKE_SOURCE_DIR}/web -DFILES=${web_file_list}
    -DOUTPUT=${web_files_source} -P ${CMAKE_SOURCE_DIR}/cmake/embed_web.cmake
  DEPENDS ${web_file_paths} ${CMAKE_SOURCE_DIR}/cmake/embed_web.cmake
  COMMENT "Building the page's files into the shared tools"
  VERBATIM)
target_sources(vod_toolkit PRIVATE ${web_files_source})
