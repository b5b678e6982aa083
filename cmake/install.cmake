# What `cmake --install` puts in place, and the Debian package made of it
# (`cpack -G DEB`, or the "package" workflow preset). Each list below is
# what one kind of file holds: a program, a module or a data file added to
# the project goes into its list.
#
#   bin/                      the programs
#   lib/<triplet>/vod/        the window module (CMAKE_INSTALL_LIBDIR/vod)
#   share/man/man1/           a manual page for every program
#   share/applications/       the designer's desktop entry
#   share/icons/hicolor/      its icon, SVG and PNG at 48 and 256
#   share/mime/packages/      the MIME type of Kalvio applications
#   share/metainfo/           the AppStream description
#   share/bash-completion/    completion for every program
#   share/doc/vod/            copyright, changelog

set(VOD_INSTALLED_PROGRAMS vod kvtool vevev ordtable dumplist)
set(VOD_INSTALLED_MODULES)
if(VOD_WITH_SDL)
  list(APPEND VOD_INSTALLED_MODULES vod_sdl_module)
endif()
set(VOD_MANUAL_PAGES)
foreach(program ${VOD_INSTALLED_PROGRAMS})
  list(APPEND VOD_MANUAL_PAGES ${CMAKE_SOURCE_DIR}/doc/${program}.1)
endforeach()

set(VOD_DESKTOP_ID org.kalvio.vod)
set(data ${CMAKE_SOURCE_DIR}/data)
set(staged ${CMAKE_BINARY_DIR}/install-data)
file(MAKE_DIRECTORY ${staged})

install(TARGETS ${VOD_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(VOD_INSTALLED_MODULES)
  install(TARGETS ${VOD_INSTALLED_MODULES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/vod)
endif()

# Manual pages and the changelog are installed compressed, as Debian has them.
find_program(VOD_GZIP gzip REQUIRED)
set(compressed_pages)
foreach(page ${VOD_MANUAL_PAGES})
  get_filename_component(name ${page} NAME)
  add_custom_command(OUTPUT ${staged}/${name}.gz
    COMMAND ${VOD_GZIP} -9 -n -c ${page} > ${staged}/${name}.gz
    DEPENDS ${page} VERBATIM)
  list(APPEND compressed_pages ${staged}/${name}.gz)
endforeach()
configure_file(${data}/changelog.in ${staged}/changelog @ONLY)
add_custom_command(OUTPUT ${staged}/changelog.gz
  COMMAND ${VOD_GZIP} -9 -n -c ${staged}/changelog > ${staged}/changelog.gz
  DEPENDS ${staged}/changelog VERBATIM)
# The AppStream screenshots are the user's guide's pictures (doc/images/,
# made by tests/guide/first_application.sh), where the project publishes them.
set(VOD_SCREENSHOT_URL "https://kalvio.org/vod/doc/images" CACHE STRING
  "The public address of doc/images/, for the AppStream screenshots")
configure_file(${data}/${VOD_DESKTOP_ID}.metainfo.xml ${staged}/${VOD_DESKTOP_ID}.metainfo.xml
  @ONLY)
add_custom_target(vod_install_data ALL DEPENDS ${compressed_pages} ${staged}/changelog.gz)

install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${data}/${VOD_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${data}/icons/vod.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 256)
  install(FILES ${data}/icons/vod-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vod.png)
endforeach()
install(FILES ${data}/${VOD_DESKTOP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${staged}/${VOD_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# bash-completion loads a command's completion from the file of its name.
foreach(program ${VOD_INSTALLED_PROGRAMS})
  install(FILES ${data}/completion/vod
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()
install(FILES ${data}/copyright ${staged}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: vod_VERSION_amd64.deb, with the libraries the
# programs and the module need found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vod)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The vod developers <vod@kalvio.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "designer of Kalvio applications")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "vod designs Kalvio applications: full-screen presentations of pictures (PCX)\n\
and text reports that their user moves through by buttons, hotspots, menus\n\
and keys. It edits an application's items and hierarchy, marks hotspots,\n\
plays the application, and generates a desktop entry that plays it.\n\
.\n\
kvtool checks, mends, dumps and loads an application's files and imports\n\
pictures; vevev, ordtable and dumplist are the generator and the print\n\
programs the designer runs.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-setup-linux | console-data")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
