# What an install holds besides the programs and the data: the man pages and the metainfo,
# filled in with the version, and the server's unit and example nginx site. The Debian packages
# (debian/) split an install into theirs. Read at the end of the top folder, so that the
# server's target is known whichever folder defines it.
include(GNUInstallDirs)
set(tovu_packaging ${CMAKE_CURRENT_LIST_DIR})
set(tovu_packaging_build ${CMAKE_BINARY_DIR}/packaging)

foreach(page tovu-critterden.6 tovu-online-server.8)
  configure_file(${tovu_packaging}/${page} ${tovu_packaging_build}/${page} @ONLY)
endforeach()
install(FILES ${tovu_packaging_build}/tovu-critterden.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
configure_file(${tovu_packaging}/org.tovu.critterden.metainfo.xml ${tovu_packaging_build}/org.tovu.critterden.metainfo.xml @ONLY)
install(FILES ${tovu_packaging_build}/org.tovu.critterden.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  COMPONENT game)

if(TARGET tovu-online-server)
  install(FILES ${tovu_packaging_build}/tovu-online-server.8 DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT server)
  install(FILES ${tovu_packaging}/tovu-online-server.service DESTINATION lib/systemd/system COMPONENT server)
  install(FILES ${tovu_packaging}/nginx/tovu-online-server.conf
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tovu-online-server/examples/nginx COMPONENT server)
endif()
