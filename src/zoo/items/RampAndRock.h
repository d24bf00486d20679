#pragma once

#include "zoo/items/PetBlock.h"

namespace Tovu
{

// "ramp": a block the avatar walks up; only its names and sell value ("sell-ramp") are its own.
class Ramp : public PetBlock
{
public:
    Ramp();
    const char* GetTypeName() const override { return "ramp"; }

    // Adds "ramp" to the game-object factory.
    static void Register();
};

// "pet-rock": a block whose positioning counts a rock moved (statistic 5) on player 0's record;
// carrying it does not. Sell value "sell-rock".
class PetRock : public PetBlock
{
public:
    PetRock();
    const char* GetTypeName() const override { return "pet-rock"; }
    void OnMovedByPlayer() override;

    // Adds "pet-rock" to the game-object factory.
    static void Register();
};

} // namespace Tovu
