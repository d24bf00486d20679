# The hand-written files of data/ and of its folders (data/scene/, data/level/, ...), copied flat
# into the data directory: the files name each other by bare name. All but the settings file go
# into the archive; "game.cfg" is read from the disk.
include(${CMAKE_CURRENT_LIST_DIR}/../common/Generator.cmake)
file(GLOB tovu_text_sources LIST_DIRECTORIES false CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/data/* ${CMAKE_SOURCE_DIR}/data/*/*)
set(tovu_text_names)
foreach(source ${tovu_text_sources})
  get_filename_component(name ${source} NAME)
  if(name IN_LIST tovu_text_names)
    message(FATAL_ERROR "Two data files are named ${name}; the data directory is flat, so names must differ.")
  endif()
  list(APPEND tovu_text_names ${name})
  add_custom_command(OUTPUT ${TOVU_DATA_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${TOVU_DATA_DIR}/${name}
    DEPENDS ${source} VERBATIM)
  list(APPEND TOVU_DATA_OUTPUTS ${TOVU_DATA_DIR}/${name})
  if(NOT name STREQUAL "game.cfg")
    list(APPEND TOVU_GLUE_INPUTS ${TOVU_DATA_DIR}/${name})
  endif()
endforeach()
