# The textures: logo, sky, grass, wood, hearts, buttons, icons and the blob shadow.
include(${CMAKE_CURRENT_LIST_DIR}/../common/Generator.cmake)
tovu_generate(${CMAKE_CURRENT_LIST_DIR}/textures.py "Drawing the textures" PACKED)
