# Sound effects and tracker tunes from the generator, and the organ's sound font. They stay out
# of data.glue: the sound player reads them from music.glue, or from the data folder without it.
include(${CMAKE_CURRENT_LIST_DIR}/../common/Generator.cmake)
tovu_generate(${CMAKE_CURRENT_LIST_DIR}/make_audio.py "Synthesising sound effects and tunes")

set(TOVU_SOUND_FONT /usr/share/sounds/sf2/TimGM6mb.sf2)
if(NOT EXISTS ${TOVU_SOUND_FONT})
  message(FATAL_ERROR "${TOVU_SOUND_FONT} is missing: install timgm6mb-soundfont (scripts/setup.sh)")
endif()
add_custom_command(OUTPUT ${TOVU_DATA_DIR}/pinkullo.sf2
  COMMAND ${CMAKE_COMMAND} -E copy ${TOVU_SOUND_FONT} ${TOVU_DATA_DIR}/pinkullo.sf2
  DEPENDS ${TOVU_SOUND_FONT}
  VERBATIM)
list(APPEND TOVU_DATA_OUTPUTS ${TOVU_DATA_DIR}/pinkullo.sf2)
