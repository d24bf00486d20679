# The zoo's props: trees and their leaf colours, fruit, as text leaves, composites and
# attribute files.
include(${CMAKE_CURRENT_LIST_DIR}/../common/Generator.cmake)
tovu_generate(${CMAKE_CURRENT_LIST_DIR}/props.py "Building the props" PACKED)
