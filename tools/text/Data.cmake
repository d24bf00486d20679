# The hand-written files of data/, copied as they are. All but the settings file go into the
# archive; "game.cfg" is read from the disk.
include(${CMAKE_CURRENT_LIST_DIR}/../common/Generator.cmake)
file(GLOB tovu_text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
foreach(source ${tovu_text_sources})
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${TOVU_DATA_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${TOVU_DATA_DIR}/${name}
    DEPENDS ${source} VERBATIM)
  list(APPEND TOVU_DATA_OUTPUTS ${TOVU_DATA_DIR}/${name})
  if(NOT name STREQUAL "game.cfg")
    list(APPEND TOVU_GLUE_INPUTS ${TOVU_DATA_DIR}/${name})
  endif()
endforeach()
