/*
 * Turns stock records into shop items and carries out a purchase. Loading reads a record strictly
 * in order, and the level worker reads its own body from the same file in the middle of it, so
 * each reader must stop exactly where the next one starts. The worker made then is held unused
 * until Buy hands it to the zoo's level factory. Buy makes its refusable checks first and charges
 * last, so a purchase that fails costs no hearts.
 */
#include "game/screens/ShopItem.h"

#include "core/files/File.h"
#include "core/base/ReportError.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/items/PetTakeable.h"

#include <set>

namespace Tovu
{

namespace
{

// A stock entry must add a thing to the zoo, not rebuild it.
bool BuildsTheZoo(const std::string& worker)
{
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

// Fields are filled as they are read, so after a false answer the item may be half filled and
// should be dropped, as LoadShopItems does.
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
    // The buyable flag is read only to move the file on to the worker name.
    if (!ReadInt(file, &visible, "Expected shop item visible flag") ||
        !ReadInt(file, &buyable, "Expected shop item buyable flag") ||
        !ReadLine(file, &m_workerName, "Expected level worker name")) {
        return false;
    }
    m_visible = visible != 0;
    SingleLevelWorkerFactory* factory = SingleLevelWorkerFactory::Instance();
    // The name is checked before Create, so an unknown or zoo-building worker is refused without
    // being made.
    if (BuildsTheZoo(m_workerName) || !factory->Has(m_workerName)) {
        file->ReportError("Failed to create level worker for shop item");
        return false;
    }
    m_levelWorker = factory->Create(m_workerName);
    if (!m_levelWorker || !m_levelWorker->Load(file)) {
        file->ReportError("Failed to load level worker for shop item");
        return false;
    }
    int activatable = 0;
    if (!ReadInt(file, &activatable, "Expected 'is activatable' flag")) {
        return false;
    }
    // With flag 0 no name line is read and the type stays empty, which Buy takes as nothing to
    // activate.
    return activatable == 0 || ReadLine(file, &m_activatableType, "Expected activatable type name");
}

void ShopItem::Draw()
{
    if (m_solid) {
        m_solid->Update();
        m_solid->Draw();
    }
}

bool ShopItem::Buy()
{
    if (!m_levelWorker) {
        ReportError("Shop item bought already: " + m_displayName);
        return false;
    }
    int lower = 0;
    int upper = 0;
    GetShopIdRange(&lower, &upper);
    // An id of 0 means the range is full. Checking before the worker is given up leaves the item
    // buyable once an id is free.
    if (FindFreeId(lower, upper) == 0) {
        ReportError("No free id from " + std::to_string(lower) + " to " + std::to_string(upper) + " for " + m_displayName);
        return false;
    }
    auto* factory = dynamic_cast<LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr());
    // The ids present before the worker runs; an object whose id is missing here afterwards came
    // from this purchase.
    std::set<int> before;
    for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
        before.insert(id);
    }
    const RCPtr<LevelWorker> worker = m_levelWorker;
    // Cleared before the add is tried, so a failed add also uses up the item and a second Buy is
    // refused at the top.
    m_levelWorker = nullptr;
    if (!factory || !factory->AddWorker(worker, true)) {
        // Saved, it would fail the zoo's next load.
        if (factory) {
            factory->DropWorker(worker.GetPtr());
        }
        ReportError("Failed to add shop item to the zoo: " + m_displayName);
        return false;
    }
    if (!m_activatableType.empty()) {
        SetTypeActivated(m_activatableType);
    }
    for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
        // Only new takeables are told they were bought; those already in the zoo are passed over.
        if (auto* takeable = dynamic_cast<PetTakeable*>(object.GetPtr()); takeable && !before.contains(id)) {
            takeable->OnBought();
        }
    }
    if (PetPlayerInfo* player = GetPetPlayerInfo(0)) {
        // The price goes in as a negative amount: a cost of 30 adds -30 pending hearts. Without a
        // player record the purchase still succeeds, uncharged.
        player->AddPendingHearts(-m_cost);
    }
    Engine::Instance()->PlayWav("cashreg.wav", 1.0f);
    return true;
}

bool LoadShopItems(File* file, std::vector<RCPtr<ShopItem>>* items)
{
    int count = 0;
    if (!file->GetInteger(&count)) {
        file->ReportError("Expected num shop items");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const RCPtr<ShopItem> item = new ShopItem;
        if (!item->Load(file)) {
            file->ReportError("Failed to load shop item");
            return false;
        }
        // Appended only after a complete load, so the list never receives a half-read item.
        items->push_back(item);
    }
    return true;
}

} // namespace Tovu
