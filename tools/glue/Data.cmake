# The glue archive packer. Generator fragments pack archives with it, for example:
#   add_custom_command(OUTPUT ${TOVU_DATA_DIR}/data.glue
#     COMMAND tovu-glue ${TOVU_DATA_DIR}/data.glue <root-dir> <file>...
#     DEPENDS tovu-glue <the files> VERBATIM)
add_executable(tovu-glue ${CMAKE_CURRENT_LIST_DIR}/GluePacker.cpp)
set_target_properties(tovu-glue PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# The archive test packs real archives with it; the tests are made after this file is read.
function(tovu_glue_link_test)
  if(TARGET test_core_files_GlueFileTest)
    add_dependencies(test_core_files_GlueFileTest tovu-glue)
    target_compile_definitions(test_core_files_GlueFileTest PRIVATE
      TOVU_GLUE_PACKER="$<TARGET_FILE:tovu-glue>")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tovu_glue_link_test)
