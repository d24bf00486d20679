#pragma once

#include "zoo/items/PetBlock.h"

namespace Tovu
{

// "pet-fence": a block of fencing. Its kind is its type name, not its solid's; it keeps no box in
// its room's map (blocks may go right up to it), and its positioning counts a fence moved
// (statistic 3). Sell value "sell-fence".
class PetFence : public PetBlock
{
public:
    PetFence();
    const char* GetTypeName() const override { return "pet-fence"; }
    std::string GetTypeNameString() const override { return GetTypeName(); }
    void OnMovedByPlayer() override;
    // Empty.
    BoundingBox GetMapBox() const override;

    // Adds "pet-fence" to the game-object factory.
    static void Register();
};

} // namespace Tovu
