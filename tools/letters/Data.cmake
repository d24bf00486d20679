# The 3-D letters of the title texts: "_a_.comp" and the others, with their leaves.
include(${CMAKE_CURRENT_LIST_DIR}/../common/Generator.cmake)
tovu_generate(${CMAKE_CURRENT_LIST_DIR}/letters.py "Building the 3-D letters" PACKED)
