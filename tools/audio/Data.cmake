# Sound effects and tracker tunes from the generator, and the organ's sound font.
set(TOVU_AUDIO_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/make_audio.py)
execute_process(COMMAND ${TOVU_PYTHON} ${TOVU_AUDIO_GENERATOR} --list
  OUTPUT_VARIABLE tovu_audio_names OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TOVU_AUDIO_GENERATOR})
string(REPLACE "\n" ";" TOVU_AUDIO_FILES "${tovu_audio_names}")
list(TRANSFORM TOVU_AUDIO_FILES PREPEND ${TOVU_DATA_DIR}/ OUTPUT_VARIABLE tovu_audio_outputs)
add_custom_command(OUTPUT ${tovu_audio_outputs}
  COMMAND ${TOVU_PYTHON} ${TOVU_AUDIO_GENERATOR} --out ${TOVU_DATA_DIR}
  DEPENDS ${TOVU_AUDIO_GENERATOR}
  COMMENT "Synthesising sound effects and tunes"
  VERBATIM)

set(TOVU_SOUND_FONT /usr/share/sounds/sf2/TimGM6mb.sf2)
if(NOT EXISTS ${TOVU_SOUND_FONT})
  message(FATAL_ERROR "${TOVU_SOUND_FONT} is missing: install timgm6mb-soundfont (scripts/setup.sh)")
endif()
add_custom_command(OUTPUT ${TOVU_DATA_DIR}/pinkullo.sf2
  COMMAND ${CMAKE_COMMAND} -E copy ${TOVU_SOUND_FONT} ${TOVU_DATA_DIR}/pinkullo.sf2
  DEPENDS ${TOVU_SOUND_FONT}
  VERBATIM)

list(APPEND TOVU_DATA_OUTPUTS ${tovu_audio_outputs} ${TOVU_DATA_DIR}/pinkullo.sf2)
