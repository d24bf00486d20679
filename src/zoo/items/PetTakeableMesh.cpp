/*
 * Reads and writes place and name through PetTakeable, adding nothing.
 */
#include "zoo/items/PetTakeableMesh.h"

namespace Tovu
{

bool PetTakeableMesh::Load(File& file) { return LoadPlaceAndName(file); }

bool PetTakeableMesh::Save(File& file) const { return SavePlaceAndName(file); }

} // namespace Tovu
