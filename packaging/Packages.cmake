# The Debian packages, both made by one command, `cmake --build <build> --target package`, into
# <build>/packages/: tovu-critterden (the install component "game") and, in a build that has the
# online server, tovu-online-server (component "server"). Read at the end of the top folder, so
# that the server's target is known whichever folder defines it.
include(GNUInstallDirs)
set(tovu_packaging ${CMAKE_CURRENT_LIST_DIR})
set(tovu_packaging_build ${CMAKE_BINARY_DIR}/packaging)

set(TOVU_DEB_MAINTAINER "Tovu Critterden developers <packages@tovu-critterden.example>")
set(TOVU_VERSION ${PROJECT_VERSION})
set(tovu_gzip_dir ${tovu_packaging_build}/gzipped)
file(MAKE_DIRECTORY ${tovu_gzip_dir})
find_program(TOVU_GZIP gzip REQUIRED)

# What a package documents besides its man page, in /usr/share/doc/<package>/, and the man page
# filled in with the version; Debian keeps both gzipped, with no name or time in the header.
function(tovu_package_docs component package man_page man_section)
  set(TOVU_DEB_PACKAGE ${package})
  configure_file(${tovu_packaging}/changelog.in ${tovu_gzip_dir}/${package}/changelog @ONLY)
  configure_file(${tovu_packaging}/${man_page} ${tovu_gzip_dir}/${package}/${man_page} @ONLY)
  set(gzipped)
  foreach(file changelog ${man_page})
    set(source ${tovu_gzip_dir}/${package}/${file})
    add_custom_command(OUTPUT ${source}.gz
      COMMAND ${TOVU_GZIP} -9nc ${source} > ${source}.gz
      DEPENDS ${source}
      VERBATIM)
    list(APPEND gzipped ${source}.gz)
  endforeach()
  add_custom_target(tovu_${component}_docs ALL DEPENDS ${gzipped})
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${package})
  install(FILES ${tovu_packaging}/copyright ${tovu_gzip_dir}/${package}/changelog.gz DESTINATION ${doc_dir} COMPONENT ${component})
  install(FILES ${tovu_gzip_dir}/${package}/${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${man_section}
    COMPONENT ${component})
endfunction()

tovu_package_docs(game tovu-critterden tovu-critterden.6 6)
configure_file(${tovu_packaging}/org.tovu.Critterden.metainfo.xml ${tovu_packaging_build}/org.tovu.Critterden.metainfo.xml @ONLY)
install(FILES ${tovu_packaging_build}/org.tovu.Critterden.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  COMPONENT game)

set(CPACK_COMPONENTS_ALL game)
if(TARGET tovu-online-server)
  tovu_package_docs(server tovu-online-server tovu-online-server.8 8)
  install(FILES ${tovu_packaging}/tovu-online-server.service DESTINATION lib/systemd/system COMPONENT server)
  install(FILES ${tovu_packaging}/nginx/tovu-online-server.conf DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tovu-online-server/examples/nginx COMPONENT server)
  list(APPEND CPACK_COMPONENTS_ALL server)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovu-critterden)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TOVU_DEB_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries a program links, with the versions they need, from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME tovu-critterden)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# What the program opens without linking it: libGL, which SDL loads for the window's context, with
# Mesa's drivers behind it, and the organ's sound font.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri, timgm6mb-soundfont")
set(CPACK_DEBIAN_GAME_DESCRIPTION "3-D pet-keeping game
Tovu Critterden is a game of keeping pets: build a zoo of your own, feed and
look after its critters and watch them grow. Each player keeps a profile with
the zoo and its statistics; a zoo can be shared with an online server and
other players' zoos visited.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME tovu-online-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
# The server reads uploaded zoos with the game's readers against the game's data files, which
# must be those of its own version.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser, tovu-critterden (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  ${tovu_packaging}/server/postinst ${tovu_packaging}/server/prerm
  ${tovu_packaging}/server/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_SERVER_DESCRIPTION "online server of the game Tovu Critterden
The server the game's online side speaks to: it keeps the zoos players upload
and their statistics, and lists the uploaded zoos to other players. It runs as
a systemd service of its own, on the loopback behind a web server; an example
site for nginx is included.")

include(CPack)
