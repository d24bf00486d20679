# The bitmap fonts and their width files, rendered from DejaVu.
include(${CMAKE_CURRENT_LIST_DIR}/../common/Generator.cmake)
tovu_generate(${CMAKE_CURRENT_LIST_DIR}/fonts.py "Rendering the bitmap fonts" PACKED)
