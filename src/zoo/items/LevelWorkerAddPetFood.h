#pragma once

#include "core/maths/Orientation.h"
#include "core/base/RCPtr.h"
#include "scene/solids/SolidComponent.h"
#include "world/levels/LevelWorker.h"
#include "zoo/items/PetFood.h"

#include <string>

namespace Tovu
{

// "pet-food": one piece of fruit lying in a room. Body: the room id, the fruit's solid file
// name, its orientation and, from NAMED_FRUIT_FILE_VERSION on, its name (ReadItemName). A name
// that cannot name a file, a solid that does not load or an orientation that is no number
// (binary bodies) is refused with one line: the zoo loads on without it. The fruit takes the
// first free food id and hangs again at the entry's place and room once eaten.
class LevelWorkerAddPetFood : public LevelWorker
{
public:
    // The room id, "Expected food name", "Failed to load food or.", the name's; false at the
    // first missing value. A bad solid name or orientation: reported, true and refused.
    bool Load(File* file) override;
    // The fruit's present name once it is in the level.
    bool Save(File* file) override;
    const char* GetTypeName() const override { return "pet-food"; }
    // The fruit, lying; true.
    bool AddToLevel(Level* level, PlacementGrid* grid) override;
    bool IsRefused() const override { return m_refused; }

    // A fruit of the food type (0 to 3) hanging on its tree at the place in the worker's room,
    // its home, filed with the level but under no worker, so it is never saved. Null, after one
    // line, when its solid does not load or no food id is free.
    RCPtr<PetFood> AddTreeFruit(Level* level, const Orientation& place, int foodType);

    // Adds "pet-food" to the level workers.
    static void Register();

private:
    std::string m_foodName;
    Orientation m_orientation;
    std::string m_name;
    RCPtr<PetFood> m_food;
    RCPtr<SolidComponent> m_solid;
    bool m_refused = false;
};

// The first free id of the food range ("lower-pet-food" to "upper-pet-food"); 0 when every id
// is in use.
int FindFreeFoodId();

} // namespace Tovu
