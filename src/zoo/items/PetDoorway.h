#pragma once

#include "world/objects/SolidGameObject.h"

namespace Tovu
{

// "pet-doorway": the frame of a doorway, drawn in the second pass after the other objects.
class PetDoorway : public SolidGameObject
{
public:
    PetDoorway() { SetDrawLast(true); }
    const char* GetTypeName() const override { return "pet-doorway"; }

    // Adds "pet-doorway" to the game-object factory.
    static void Register();
};

} // namespace Tovu
