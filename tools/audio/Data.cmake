# Sound effects and tracker tunes from the generator, packed into music.glue, and the organ's
# sound font. They stay out of data.glue: the sound player reads them from music.glue, or from
# the data folder when that archive is missing.
include(${CMAKE_CURRENT_LIST_DIR}/../common/Generator.cmake)
set(TOVU_AUDIO_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/make_audio.py)
tovu_generate(${TOVU_AUDIO_GENERATOR} "Synthesising sound effects and tunes")
execute_process(COMMAND ${TOVU_PYTHON} ${TOVU_AUDIO_GENERATOR} --list
  OUTPUT_VARIABLE TOVU_AUDIO_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
list(SORT TOVU_AUDIO_NAMES)

# The organ's sound font is the system's General MIDI font, the one Debian's alternative
# names (timgm6mb-soundfont, fluid-soundfont-gm, ...): a link to it, made even when no font is
# installed, as the organ is then silent and says so, and nothing else needs it.
set(TOVU_SOUND_FONT /usr/share/sounds/sf2/default-GM.sf2)
file(MAKE_DIRECTORY ${TOVU_DATA_DIR})
file(CREATE_LINK ${TOVU_SOUND_FONT} ${TOVU_DATA_DIR}/pinkullo.sf2 SYMBOLIC)

# The packer is tools/glue's target; a target named in COMMAND and DEPENDS is found when the
# build is generated, after every fragment is read.
set(TOVU_MUSIC_GLUE ${TOVU_DATA_DIR}/music.glue)
list(TRANSFORM TOVU_AUDIO_NAMES PREPEND ${TOVU_DATA_DIR}/ OUTPUT_VARIABLE tovu_audio_inputs)
add_custom_command(OUTPUT ${TOVU_MUSIC_GLUE}
  COMMAND tovu-glue ${TOVU_MUSIC_GLUE} ${TOVU_DATA_DIR} ${TOVU_AUDIO_NAMES}
  DEPENDS tovu-glue ${tovu_audio_inputs}
  COMMENT "Packing music.glue" VERBATIM)
list(APPEND TOVU_DATA_OUTPUTS ${TOVU_MUSIC_GLUE})
