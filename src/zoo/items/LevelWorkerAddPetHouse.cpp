/*
 * Turns a "pet-house" entry into one storey of a house. Load and Save go through the same fields
 * in the same order, and AddToLevel uses them to load two solids: one is the look, the other only
 * gives the box of the inside. The fields are not changed by AddToLevel, so a storey that cannot
 * be built is still saved as it was read.
 */
#include "zoo/items/LevelWorkerAddPetHouse.h"

#include "core/maths/BoundingBox.h"
#include "core/files/File.h"
#include "core/base/ReportError.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SolidBounds.h"
#include "world/levels/Level.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "zoo/items/PetHouse.h"

#include <climits>

namespace Tovu
{

bool LevelWorkerAddPetHouse::Load(File* file)
{
    // LoadSolidNames appends, so without this a second Load would add its names behind the old
    // ones, and the storey would keep its old look.
    m_solidNames.clear();
    if (!LoadRoomId(file)) {
        return false;
    }
    if (!m_orientation.Load(file)) {
        file->ReportError("Expected house or.");
        return false;
    }
    if (!file->GetInteger(&m_storeyId)) {
        file->ReportError("Expected house ID");
        return false;
    }
    if (!file->GetInteger(&m_nextStoreyId)) {
        file->ReportError("Expected house upper storey ID");
        return false;
    }
    if (!file->GetDataLine(&m_insideName)) {
        file->ReportError("Expected house inside solid name");
        return false;
    }
    return LoadSolidNames(file);
}

bool LevelWorkerAddPetHouse::LoadSolidNames(File* file)
{
    int count = 0;
    if (!file->GetInteger(&count, 0, INT_MAX)) {
        file->ReportError("Expected number of solids.");
        return false;
    }
    // Names are added as they are read instead of reserving room for the count, so a count that is
    // too large ends at the first missing line.
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file->GetDataLine(&name)) {
            file->ReportError("Expected solid name.");
            return false;
        }
        m_solidNames.push_back(name);
    }
    return true;
}

bool LevelWorkerAddPetHouse::Save(File* file)
{
    if (!SaveRoomId(file)) {
        return false;
    }
    if (!file->WriteComment("// Storey Orientation") || !m_orientation.Save(file)) {
        file->ReportError("Failed to save or. for house");
        return false;
    }
    file->WriteComment("// Storey ID");
    // This becomes the id of the storey's game object, and the storey below names it as its next
    // one, so changing it here alone would break that link.
    if (!file->WriteInteger(m_storeyId)) {
        file->ReportError("Failed to save ID for house");
        return false;
    }
    file->WriteComment("// NEXT Storey ID");
    if (!file->WriteInteger(m_nextStoreyId)) {
        file->ReportError("Failed to save upper storey ID for house");
        return false;
    }
    file->WriteComment("// Inside solid name");
    file->WriteString(m_insideName);
    // The count has to come before the names, since Load reads exactly that many lines.
    file->WriteInteger(static_cast<int>(m_solidNames.size()));
    for (const std::string& name : m_solidNames) {
        file->WriteString(name);
    }
    // Catches errors of the writes above whose results were not looked at, such as those of the
    // names.
    return !file->HasError();
}

bool LevelWorkerAddPetHouse::AddToLevel(Level* level, PlacementGrid* /*grid*/)
{
    // Only the first name is loaded; the others are kept for saving. An empty list gives null and
    // takes the same way out as a solid that does not load.
    const RCPtr<SolidComponent> solid = m_solidNames.empty() ? nullptr : LoadSolidComponent(m_solidNames.front());
    if (!solid) {
        ReportError("Bad solid for house");
        return true;
    }
    // The look is turned and placed here, before the house gets it; the house receives the same
    // orientation separately below.
    solid->GetOrientation() = m_orientation;
    const RCPtr<SolidComponent> inside = LoadSolidComponent(m_insideName);
    if (!inside) {
        ReportError("Bad inside solid for house");
        return true;
    }
    BoundingBox box;
    AddSolid(&box, *inside);
    // An inside reaching from x -2 to 2, in a house at x 10, becomes a box from 8 to 12. The
    // orientation's rotation is not applied, so a turned house keeps the unturned box.
    box.Translate(m_orientation.GetX(), m_orientation.GetY(), m_orientation.GetZ());
    const RCPtr<PetHouse> house = new PetHouse;
    house->SetLevel(level);
    // The id comes from the file and not from a search for a free one, because storeys refer to
    // each other by it.
    house->SetId(m_storeyId);
    house->SetNextStoreyId(m_nextStoreyId);
    house->SetRoomId(GetRoomId());
    house->SetBox(box);
    house->SetSolid(solid);
    house->SetOrientation(m_orientation);
    AddGameObject(level, RCPtr<GameObject>(house.GetPtr()));
    return true;
}

void LevelWorkerAddPetHouse::Register()
{
    SingleLevelWorkerFactory::Instance()->Add("pet-house",
                                              [] { return static_cast<LevelWorker*>(new LevelWorkerAddPetHouse); });
}

} // namespace Tovu
