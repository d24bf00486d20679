# Installation for a Debian user: the program in lib/tovu-critterden/, a launcher in games/ (where
# Debian keeps games: /usr/games and /usr/local/games are on a user's path) that changes into the
# folder holding data/ (the program opens "./data/"), the data under share/, a desktop entry and
# its icons.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/../common/Generator.cmake)
set(tovu_package tovu-critterden)

# The icon at the sizes of the desktops' menus, panels and software centres, in the icon theme's layout.
set(tovu_icon_dir ${CMAKE_BINARY_DIR}/icons)
set(tovu_icon_sides 16 24 32 48 64 128 256)
set(tovu_icons ${tovu_icon_sides})
list(TRANSFORM tovu_icons REPLACE "^(.+)$" "${tovu_icon_dir}/\\1x\\1/apps/${tovu_package}.png")
add_custom_command(OUTPUT ${tovu_icons}
  COMMAND ${TOVU_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/icon.py ${tovu_icon_dir} ${tovu_icon_sides}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/icon.py ${CMAKE_CURRENT_LIST_DIR}/../textures/textures.py
          ${CMAKE_CURRENT_LIST_DIR}/../common/tovubmp.py
  COMMENT "Drawing the desktop icon" VERBATIM)
add_custom_target(tovu_icon ALL DEPENDS ${tovu_icons})

# The launcher finds the other folders relative to its own, so a prefix chosen at install time works.
set(tovu_launcher_dir games)
set(tovu_program_dir lib/${tovu_package})
set(tovu_share_dir ${CMAKE_INSTALL_DATADIR}/${tovu_package})
file(RELATIVE_PATH TOVU_BIN_TO_PROGRAM /prefix/${tovu_launcher_dir} /prefix/${tovu_program_dir}/critterden)
file(RELATIVE_PATH TOVU_BIN_TO_SHARE /prefix/${tovu_launcher_dir} /prefix/${tovu_share_dir})
configure_file(${CMAKE_CURRENT_LIST_DIR}/tovu-critterden.in ${CMAKE_BINARY_DIR}/${tovu_package} @ONLY)

install(TARGETS critterden RUNTIME DESTINATION ${tovu_program_dir} COMPONENT game)
install(PROGRAMS ${CMAKE_BINARY_DIR}/${tovu_package} DESTINATION ${tovu_launcher_dir} COMPONENT game)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tovu-critterden.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  COMPONENT game)
install(DIRECTORY ${tovu_icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT game)

# What a player's copy holds: the archives, and every file the build writes into data/ that is
# not packed into one (the sound fragment's files are in music.glue). Deferred, so that every
# fragment has added its files and made its archive.
function(tovu_install_data)
  set(shipped ${TOVU_DATA_OUTPUTS})
  list(TRANSFORM TOVU_AUDIO_NAMES PREPEND ${TOVU_DATA_DIR}/ OUTPUT_VARIABLE sounds)
  list(REMOVE_ITEM shipped ${TOVU_GLUE_INPUTS} ${sounds} ${TOVU_DATA_DIR}/pinkullo.sf2)
  install(FILES ${shipped} DESTINATION ${tovu_share_dir}/data COMPONENT game)
  install(DIRECTORY ${TOVU_DATA_DIR}/ DESTINATION ${tovu_share_dir}/data COMPONENT game
    FILES_MATCHING PATTERN "*.glue")
endfunction()
cmake_language(DEFER CALL tovu_install_data)

# The organ's sound font is a link to the system's, whose package the game's package depends on,
# rather than a second copy of it: relative when the prefix holds the system's (a link within
# /usr, as Debian has them), else absolute.
set(tovu_sound_font_link ${tovu_share_dir}/data/pinkullo.sf2)
string(CONFIGURE [[
  set(font "@TOVU_SOUND_FONT@")
  set(link "${CMAKE_INSTALL_PREFIX}/@tovu_sound_font_link@")
  cmake_path(GET link PARENT_PATH folder)
  cmake_path(IS_PREFIX CMAKE_INSTALL_PREFIX "${font}" NORMALIZE relative)
  if(relative)
    file(RELATIVE_PATH font "${folder}" "${font}")
  endif()
  message(STATUS "Installing: $ENV{DESTDIR}${link} -> ${font}")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${folder}")
  file(CREATE_LINK "${font}" "$ENV{DESTDIR}${link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${link}")
]] tovu_link_sound_font @ONLY)
install(CODE "${tovu_link_sound_font}" COMPONENT game)
