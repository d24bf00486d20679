/*
 * Reads the shop's stock from a data file and draws the items. LoadShopItems reads a count and
 * then lets each ShopItem read its own lines in a fixed order, the level worker's among them. The
 * first bad entry is reported and ends the load.
 */
#include "game/ShopItem.h"

#include "core/File.h"
#include "scene/LoadSolidComponent.h"
#include "world/SingleLevelWorkerFactory.h"

namespace Tovu
{

namespace
{

// A stock entry must add a thing to the zoo, not rebuild it.
bool BuildsTheZoo(const std::string& worker)
{
    // These names are refused even when the factory knows them.
    return worker == "add_room" || worker == "characters" || worker == "add-pet-player";
}

bool ReadLine(File* file, std::string* line, const char* message)
{
    if (file->GetDataLine(line)) {
        return true;
    }
    file->ReportError(message);
    return false;
}

bool ReadInt(File* file, int* value, const char* message)
{
    if (file->GetInteger(value)) {
        return true;
    }
    file->ReportError(message);
    return false;
}

} // namespace

bool ShopItem::Load(File* file)
{
    if (!ReadLine(file, &m_displayName, "Expected shop item display name") ||
        !ReadLine(file, &m_description, "Expected shop item description")) {
        return false;
    }
    std::string solidName;
    if (!ReadLine(file, &solidName, "Expected comp name for shop item")) {
        return false;
    }
    m_solid = LoadSolidComponent(solidName);
    if (!m_solid) {
        file->ReportError("Failed to load shop comp");
        return false;
    }
    if (!ReadInt(file, &m_cost, "Expected shop item cost")) {
        return false;
    }
    if (m_cost < 0) {
        file->ReportError("Bad shop item cost");
        return false;
    }
    int visible = 0;
    int buyable = 0;
    if (!ReadInt(file, &visible, "Expected shop item visible flag") ||
        !ReadInt(file, &buyable, "Expected shop item buyable flag") ||
        !ReadLine(file, &m_workerName, "Expected level worker name")) {
        return false;
    }
    m_visible = visible != 0;
    SingleLevelWorkerFactory* factory = SingleLevelWorkerFactory::Instance();
    // The name is checked before Create, so a refused or unknown worker is never made.
    if (BuildsTheZoo(m_workerName) || !factory->Has(m_workerName)) {
        file->ReportError("Failed to create level worker for shop item");
        return false;
    }
    m_levelWorker = factory->Create(m_workerName);
    // The worker reads its own lines from the same file, so it must take exactly its share: the
    // next integer is read as the activatable flag.
    if (!m_levelWorker || !m_levelWorker->Load(file)) {
        file->ReportError("Failed to load level worker for shop item");
        return false;
    }
    int activatable = 0;
    if (!ReadInt(file, &activatable, "Expected 'is activatable' flag")) {
        return false;
    }
    // The type name is in the file only after a flag other than 0; after 0 the entry ends here and
    // no further line is read.
    return activatable == 0 || ReadLine(file, &m_activatableType, "Expected activatable type name");
}

void ShopItem::Draw()
{
    if (m_solid) {
        // The solid is updated as part of drawing, so it moves on once for each Draw call.
        m_solid->Update();
        m_solid->Draw();
    }
}

bool LoadShopItems(File* file, std::vector<RCPtr<ShopItem>>* items)
{
    int count = 0;
    if (!file->GetInteger(&count)) {
        file->ReportError("Expected num shop items");
        return false;
    }
    // A count of 0 or less reads nothing and succeeds.
    for (int i = 0; i < count; ++i) {
        const RCPtr<ShopItem> item = new ShopItem;
        if (!item->Load(file)) {
            file->ReportError("Failed to load shop item");
            return false;
        }
        // Added only when fully loaded. If the third entry fails, the first two stay in the list
        // although the result is false.
        items->push_back(item);
    }
    return true;
}

} // namespace Tovu
