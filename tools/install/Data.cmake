# Installation for a Debian user: the program in lib/tovu-critterden/, a launcher in bin/ that
# changes into the folder holding data/ (the program opens "./data/"), the data under share/, a
# desktop entry and its icon.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/../common/Generator.cmake)
set(tovu_package tovu-critterden)
set(tovu_icon ${CMAKE_BINARY_DIR}/${tovu_package}.png)

add_custom_command(OUTPUT ${tovu_icon}
  COMMAND ${TOVU_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/icon.py ${tovu_icon}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/icon.py ${CMAKE_CURRENT_LIST_DIR}/../textures/textures.py
  COMMENT "Drawing the desktop icon" VERBATIM)
add_custom_target(tovu_icon ALL DEPENDS ${tovu_icon})

# The launcher finds the other folders relative to its own, so a prefix chosen at install time works.
set(tovu_program_dir lib/${tovu_package})
set(tovu_share_dir ${CMAKE_INSTALL_DATADIR}/${tovu_package})
file(RELATIVE_PATH TOVU_BIN_TO_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${tovu_program_dir}/critterden)
file(RELATIVE_PATH TOVU_BIN_TO_SHARE /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${tovu_share_dir})
configure_file(${CMAKE_CURRENT_LIST_DIR}/tovu-critterden.in ${CMAKE_BINARY_DIR}/${tovu_package} @ONLY)

install(TARGETS critterden RUNTIME DESTINATION ${tovu_program_dir})
install(PROGRAMS ${CMAKE_BINARY_DIR}/${tovu_package} DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tovu-critterden.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${tovu_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

# What a player's copy holds: the archives, and every file the build writes into data/ that is
# not packed into one (the sound fragment's files are in music.glue). Deferred, so that every
# fragment has added its files and made its archive.
function(tovu_install_data)
  set(shipped ${TOVU_DATA_OUTPUTS})
  list(TRANSFORM TOVU_AUDIO_NAMES PREPEND ${TOVU_DATA_DIR}/ OUTPUT_VARIABLE sounds)
  list(REMOVE_ITEM shipped ${TOVU_GLUE_INPUTS} ${sounds})
  install(FILES ${shipped} DESTINATION ${tovu_share_dir}/data)
  install(DIRECTORY ${TOVU_DATA_DIR}/ DESTINATION ${tovu_share_dir}/data
    FILES_MATCHING PATTERN "*.glue")
endfunction()
cmake_language(DEFER CALL tovu_install_data)
