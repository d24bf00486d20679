/*
 * Registers the doorway's type name with the factory, which can then create one.
 */
#include "zoo/items/PetDoorway.h"

#include "world/objects/SingleGameObjectFactory.h"

namespace Tovu
{

void PetDoorway::Register()
{
    SingleGameObjectFactory::Instance()->Add("pet-doorway", [] { return static_cast<GameObject*>(new PetDoorway); });
}

} // namespace Tovu
