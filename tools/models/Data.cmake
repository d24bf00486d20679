# The animated models: MD2 meshes of the avatar, the dinosaur, the egg and the pets' body parts,
# their skins, and the character list. The normal table is the engine's own.
include(${CMAKE_CURRENT_LIST_DIR}/../common/Generator.cmake)
tovu_generate(${CMAKE_CURRENT_LIST_DIR}/models.py "Building the animated models" PACKED
  DEPENDS ${CMAKE_SOURCE_DIR}/src/render/models/Md2Normals.inc)
