# Shared by the data fragments: runs one of the Python generators into the data directory.
include_guard(GLOBAL)
file(MAKE_DIRECTORY ${TOVU_DATA_DIR})

# TOVU_GLUE_INPUTS: the data files that are packed into data.glue (everything the game opens
# through the archive). Settings, the archives themselves and the sounds stay out of it.

# tovu_generate(<script> <comment> [PACKED] [DEPENDS <file>...]): the script prints the names it
# writes when called with --list, and writes them into the directory it is given. The outputs join
# TOVU_DATA_OUTPUTS, and TOVU_GLUE_INPUTS as well when PACKED is given. DEPENDS names further files
# the script reads.
function(tovu_generate script comment)
  cmake_parse_arguments(PARSE_ARGV 2 arg "PACKED" "" "DEPENDS")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  execute_process(COMMAND ${TOVU_PYTHON} ${script} --list
    OUTPUT_VARIABLE names OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  list(TRANSFORM names PREPEND ${TOVU_DATA_DIR}/)
  add_custom_command(OUTPUT ${names}
    COMMAND ${TOVU_PYTHON} ${script} ${TOVU_DATA_DIR}
    DEPENDS ${script} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tovubmp.py ${arg_DEPENDS}
    COMMENT "${comment}" VERBATIM)
  set(TOVU_DATA_OUTPUTS ${TOVU_DATA_OUTPUTS} ${names} PARENT_SCOPE)
  if(arg_PACKED)
    set(TOVU_GLUE_INPUTS ${TOVU_GLUE_INPUTS} ${names} PARENT_SCOPE)
  endif()
endfunction()
