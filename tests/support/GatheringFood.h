#pragma once

#include "zoo/items/PetFood.h"

namespace Tovu
{
class Level;
} // namespace Tovu

namespace TovuTest
{

// A fruit that gathers the world's collision volume round it every frame, hanging on its tree
// too, as every fruit would without the skip of the gather it never uses there.
class GatheringFood : public Tovu::PetFood
{
public:
    void RecalcCollisionVolume() override { Tovu::FreeMovingGameObject::RecalcCollisionVolume(); }
};

// Each fruit of the level that hangs on its tree swapped for a gathering one with its id,
// solid, place, home and room, still hanging.
void SwapInGatheringFruit(Tovu::Level& level);

} // namespace TovuTest
