#pragma once

#include "core/maths/Orientation.h"
#include "world/levels/LevelWorker.h"

#include <string>
#include <vector>

namespace Tovu
{

// "pet-house": one storey of a house. Body: the room id; "// Storey Orientation" and the
// orientation; "// Storey ID" and the storey's id; "// NEXT Storey ID" and the id of the storey
// above (negative: none); "// Inside solid name" and the solid whose bounds are the storey's
// inside; the number of solids and their names, of which the first is the storey's look.
class LevelWorkerAddPetHouse : public LevelWorker
{
public:
    // The first missing value is reported and answers false.
    bool Load(File* file) override;
    // The body as read.
    bool Save(File* file) override;
    const char* GetTypeName() const override { return "pet-house"; }
    // The storey, its box the inside solid's bounds moved to the storey's place (not turned).
    // A storey without its look ("Bad solid for house") or its inside ("Bad inside solid for
    // house") is reported and left out; true either way, so the zoo loads on and saves the
    // entry back.
    bool AddToLevel(Level* level, PlacementGrid* grid) override;

    // The number of solid names and each name; below 1 reads no names.
    bool LoadSolidNames(File* file);

    // Adds "pet-house" to the level workers.
    static void Register();

private:
    std::vector<std::string> m_solidNames;
    Orientation m_orientation;
    int m_storeyId = -1;
    int m_nextStoreyId = -1;
    std::string m_insideName;
};

} // namespace Tovu
