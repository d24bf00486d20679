# data.glue: the archive the game reads its data files from. The rule is made once every fragment
# has added its files (a deferred call at the end of this directory), and packs them in name order
# so that the archive's bytes do not depend on the order of the fragments.
include(${CMAKE_CURRENT_LIST_DIR}/../common/Generator.cmake)
set(TOVU_DATA_GLUE ${TOVU_DATA_DIR}/data.glue)

function(tovu_pack_data_glue)
  if(NOT TARGET tovu-glue)
    message(WARNING "The packer tovu-glue is not part of this tree: data.glue is not made.")
    return()
  endif()
  set(inputs ${TOVU_GLUE_INPUTS})
  list(SORT inputs)
  set(names)
  foreach(input ${inputs})
    file(RELATIVE_PATH name ${TOVU_DATA_DIR} ${input})
    list(APPEND names ${name})
  endforeach()
  add_custom_command(OUTPUT ${TOVU_DATA_GLUE}
    COMMAND tovu-glue ${TOVU_DATA_GLUE} ${TOVU_DATA_DIR} ${names}
    DEPENDS tovu-glue ${inputs}
    COMMENT "Packing data.glue" VERBATIM)
  add_custom_target(tovu_data_glue ALL DEPENDS ${TOVU_DATA_GLUE})
  add_dependencies(tovu_data tovu_data_glue)
endfunction()
cmake_language(DEFER CALL tovu_pack_data_glue)
