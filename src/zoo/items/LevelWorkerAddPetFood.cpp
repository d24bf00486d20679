/*
 * Turns a "pet-food" entry into a fruit lying in a room, and also hangs fruit on trees. Load reads
 * the body and the solid, AddToLevel makes the fruit from them, and Save writes the entry back
 * with the fruit's present name. A missing value makes Load fail, while an unusable one marks the
 * entry refused and lets loading go on. Both ways of making a fruit give it a home to grow again
 * at.
 */
#include "zoo/items/LevelWorkerAddPetFood.h"

#include "core/files/File.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "world/levels/Level.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "zoo/items/ItemName.h"
#include "zoo/items/PetFood.h"

#include <iterator>
#include <string>

namespace Tovu
{

bool LevelWorkerAddPetFood::Load(File* file)
{
    // Cleared first, so that a second Load on the same worker does not keep the refusal, solid,
    // fruit or name of the first.
    m_refused = false;
    m_solid = nullptr;
    m_food = nullptr;
    m_name.clear();
    if (!LoadRoomId(file)) {
        return false;
    }
    if (!file->GetDataLine(&m_foodName)) {
        file->ReportError("Expected food name");
        return false;
    }
    if (!m_orientation.Load(file)) {
        file->ReportError("Failed to load food or.");
        return false;
    }
    // The name is read before the orientation is judged, so a refused entry has still consumed its
    // whole body and the next entry starts at the right line.
    if (!ReadItemName(*file, NAMED_FRUIT_FILE_VERSION, &m_name)) {
        return false;
    }
    if (!m_orientation.CheckUsable(file, "food")) {
        m_refused = true;
        return true;
    }
    // A name that fails this check leaves m_solid null and so ends in the same report and refusal
    // as a solid that does not load.
    if (File::IsSafeName(m_foodName)) {
        m_solid = LoadSolidComponent(m_foodName);
    }
    if (!m_solid) {
        file->ReportError("Bad food - failed to load: " + m_foodName);
        m_refused = true;
    }
    return true;
}

bool LevelWorkerAddPetFood::Save(File* file)
{
    if (!SaveRoomId(file)) {
        return false;
    }
    file->WriteString(m_foodName);
    const bool placed = m_orientation.Save(file);
    // The solid name and the place are written as they were loaded; only the name comes from the
    // fruit in the level. Before there is one, the loaded name is written.
    WriteItemName(*file, NAMED_FRUIT_FILE_VERSION, m_food ? m_food->GetName() : m_name);
    return placed && !file->HasError();
}

bool LevelWorkerAddPetFood::AddToLevel(Level* level, PlacementGrid* /*grid*/)
{
    const int id = FindFreeFoodId();
    // True is returned although no fruit is made, so one unusable entry does not stop the level.
    if (m_refused || id == 0) {
        if (id == 0) {
            Engine::Instance()->ReportError("No free id for the fruit " + m_foodName);
        }
        return true;
    }
    const RCPtr<PetFood> food = new PetFood;
    food->SetId(id);
    food->SetRoomId(GetRoomId());
    food->SetSolid(m_solid);
    food->SetOrientation(m_orientation);
    food->SetName(m_name);
    // Kept so that Save can ask the fruit for a name given to it after loading.
    m_food = food;
    // Eaten, it grows again where the entry put it.
    food->SetHome(m_orientation, GetRoomId());
    AddGameObject(level, RCPtr<GameObject>(food.GetPtr()));
    return true;
}

RCPtr<PetFood> LevelWorkerAddPetFood::AddTreeFruit(Level* level, const Orientation& place, const int foodType)
{
    static const char* const FRUIT[] = {"fruit1.comp", "fruit2.comp", "fruit3.comp", "fruit4.comp"};
    // The table has four names, so types 0 to 3 pass; -1 or 4 gives null before the table is
    // indexed.
    if (foodType < 0 || foodType >= static_cast<int>(std::size(FRUIT))) {
        return nullptr;
    }
    const int id = FindFreeFoodId();
    if (id == 0) {
        Engine::Instance()->ReportError(std::string("No free id for the fruit ") + FRUIT[foodType]);
        return nullptr;
    }
    const RCPtr<SolidComponent> solid = LoadSolidComponent(FRUIT[foodType]);
    if (!solid) {
        return nullptr;
    }
    const RCPtr<PetFood> food = new PetFood;
    food->SetLevel(level);
    food->SetId(id);
    food->SetRoomId(GetRoomId());
    food->SetSolid(solid);
    food->SetOrientation(place);
    food->SetHome(place, GetRoomId());
    // Unlike in AddToLevel, m_food is not set: the tree's fruit must not supply the name that Save
    // writes for this worker's own entry.
    food->SetState(PetFood::STATE_ON_TREE);
    AddGameObject(level, RCPtr<GameObject>(food.GetPtr()));
    return food;
}

void LevelWorkerAddPetFood::Register()
{
    SingleLevelWorkerFactory::Instance()->Add("pet-food",
                                              [] { return static_cast<LevelWorker*>(new LevelWorkerAddPetFood); });
}

int FindFreeFoodId()
{
    Engine* engine = Engine::Instance();
    // Both bounds are read at the first call and kept; the search for a free id runs anew each
    // time.
    static const int lower = static_cast<int>(engine->GetConfigFloat("lower-pet-food"));
    static const int upper = static_cast<int>(engine->GetConfigFloat("upper-pet-food"));
    return FindFreeId(lower, upper);
}

} // namespace Tovu
