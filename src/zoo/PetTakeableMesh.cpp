/*
 * Loads and saves only its place, passing on whether that worked.
 */
#include "zoo/PetTakeableMesh.h"

namespace Tovu
{

bool PetTakeableMesh::Load(File& file) { return LoadPlace(file); }

bool PetTakeableMesh::Save(File& file) const { return SavePlace(file); }

} // namespace Tovu
