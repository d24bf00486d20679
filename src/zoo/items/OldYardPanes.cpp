/*
 * Adds the missing glass panes to the yard of an older zoo as a real entry. It searches the
 * factory's workers for an existing yard scene and for the first tree, then fills the scene and
 * inserts its worker. It relies on the zoo's objects being built already, since it looks at the
 * objects the workers hold.
 */
#include "zoo/items/OldYardPanes.h"

#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelWorkerGameObjects.h"
#include "world/play/SortScene.h"
#include "zoo/items/ItemName.h"
#include "zoo/items/PetTree.h"

#include <string>
#include <vector>

namespace Tovu
{

namespace
{

constexpr int kYard = 0;
const char* const kYardPanes = "glass-panes.comp";

} // namespace

void AddPanesToOldYard(LevelFactorySimple* factory)
{
    if (!factory || factory->GetFileVersion() >= YARD_PANES_FILE_VERSION) {
        return;
    }
    const std::vector<RCPtr<LevelWorker>>& workers = factory->GetWorkers();
    // The list's size stands for "no tree found" and, used as the position below, puts the entry
    // at the end.
    size_t firstTree = workers.size();
    for (size_t i = 0; i < workers.size(); ++i) {
        const auto* entry = dynamic_cast<const LevelWorkerGameObjects*>(workers[i].GetPtr());
        const RCPtr<GameObject> object = entry ? entry->GetGameObject() : RCPtr<GameObject>();
        if (!object) {
            continue;
        }
        if (object->GetRoomId() == kYard && dynamic_cast<const SortScene*>(object.GetPtr())) {
            return;
        }
        // Only the first tree counts: with trees at 5 and 8 the position stays 5. The loop still
        // runs on, as a yard scene may come later.
        if (firstTree == workers.size() && dynamic_cast<const PetTree*>(object.GetPtr())) {
            firstTree = i;
        }
    }
    const RCPtr<Level> level = factory->GetLevel();
    // The trees of the yard may have made its scene already: the panes join their leaves.
    SortScene* scene = SortScene::GetOrCreate(level.GetPtr(), kYard);
    if (!scene) {
        return;
    }
    // Done before the worker is made, so panes that fail to load leave no new entry to be saved.
    if (!scene->AddSolidFile(kYardPanes)) {
        Engine::Instance()->ReportError(std::string("Failed to load the yard's panes: ") + kYardPanes);
        return;
    }
    const RCPtr<LevelWorkerGameObjects> worker = new LevelWorkerGameObjects;
    worker->SetGameObject(scene);
    factory->AddWorker(worker, false, firstTree);
    factory->SetWorkerForObject(worker, scene->GetId());
}

} // namespace Tovu
