# vod_layer(NAME DIR folder [HIDE subfolder...] [EXCLUDE file...] [LINKS target...])
#
# Builds src/<folder> (without the HIDE subfolders, which are layers of their
# own) into the library NAME, linked to LINKS. The library's headers are seen
# through an include root of its own, build/layers/NAME, which holds only
# src/<folder> under its own name: a source that includes a header of a layer
# it does not link finds no such file.
set(VOD_LAYERS "" CACHE INTERNAL "")

function(vod_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "DIR" "HIDE;EXCLUDE;LINKS")
  set(folder ${CMAKE_SOURCE_DIR}/src/${L_DIR})
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  set(mirror ${root}/${L_DIR})
  get_filename_component(mirror_parent ${mirror} DIRECTORY)
  file(MAKE_DIRECTORY ${mirror_parent})

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(L_HIDE)
    # The folder is mirrored entry by entry, leaving the hidden ones out.
    file(REMOVE_RECURSE ${mirror})
    file(MAKE_DIRECTORY ${mirror})
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
    foreach(entry ${entries})
      if(NOT entry IN_LIST L_HIDE)
        file(CREATE_LINK ${folder}/${entry} ${mirror}/${entry} SYMBOLIC)
      endif()
    endforeach()
    foreach(hidden ${L_HIDE})
      list(FILTER sources EXCLUDE REGEX "^${folder}/${hidden}/")
    endforeach()
  else()
    if(NOT IS_SYMLINK ${mirror})
      file(REMOVE_RECURSE ${mirror})
      file(CREATE_LINK ${folder} ${mirror} SYMBOLIC)
    endif()
  endif()
  # The module entry of a backend is built on its own.
  list(FILTER sources EXCLUDE REGEX "/module/")
  # Files a build leaves out (what needs a library it does not have).
  foreach(left_out ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${folder}/${left_out})
  endforeach()

  if(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${VOD_STRICT_WARNINGS})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${L_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${L_LINKS})
  endif()
  set(VOD_LAYERS ${VOD_LAYERS} ${name} CACHE INTERNAL "")
endfunction()
