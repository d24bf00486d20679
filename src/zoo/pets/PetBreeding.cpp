/*
 * Makes a child pet from its parent and judges whether the zoo has room for it. CreateChildPet
 * gathers the parent's mesh names for the egg and hatched stages, packs them with kind, room and
 * task list into a PetEntry, and has a worker build the pet in the running level. Its own checks
 * come before the worker exists, so only a failure of the worker itself has to be undone.
 */
#include "zoo/pets/PetBreeding.h"

#include "core/base/Random.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "zoo/pets/LevelWorkerAddPet.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetSettings.h"

#include <algorithm>
#include <iostream>

namespace Tovu
{

namespace
{

constexpr int NUM_SKIN_DRAWS = 3;

// The first mesh of the parent's stage, null when it has no such stage or mesh.
const Character* FirstMesh(const Pet* parent, const int stage)
{
    // Stages count from 0, so a parent with one stage has an egg but nothing for stage 1.
    if (parent->GetNumStages() <= stage) {
        return nullptr;
    }
    const std::vector<RCPtr<Character>>& meshes = parent->GetGrowthStage(stage)->GetMeshes();
    return meshes.empty() ? nullptr : meshes.front().GetPtr();
}

} // namespace

void AddEggStageNames(std::vector<std::string>* names, const Pet* parent)
{
    if (const Character* const egg = FirstMesh(parent, 0)) {
        names->push_back(egg->GetName());
    }
}

void AddHatchedStageNames(std::vector<std::string>* names, const Pet* parent, const bool carnivore)
{
    if (carnivore) {
        if (const Character* const model = FirstMesh(parent, 1)) {
            names->push_back(model->GetName());
        }
        return;
    }
    if (parent->GetNumStages() < 2) {
        return;
    }
    for (const RCPtr<Character>& part : parent->GetGrowthStage(1)->GetMeshes()) {
        // Draws 0, 1 and 2 become skins 1, 1 and 2, so a part P is named "P-1" or "P-2".
        const int skin = std::max(1, Random::Shared().Next() % NUM_SKIN_DRAWS);
        names->push_back(part->GetName() + "-" + std::to_string(skin));
    }
}

int CountZooPets()
{
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!level) {
        return 0;
    }
    int count = 0;
    for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
        const Pet* const pet = KindCast<Pet>(AsGameObject(object.GetPtr()));
        // The engine's objects are not sorted by level, hence the level test; removed and dying
        // pets can still be among them.
        if (pet && pet->GetLevel() == level.GetPtr() && pet->GetState() != GameObject::STATE_REMOVED &&
            pet->GetState() != GameObject::STATE_DYING) {
            ++count;
        }
    }
    return count;
}

bool IsZooFullOfPets()
{
    const PetSettings& s = GetPetSettings();
    // Both ends count: ids 100 to 109 give 10. Bounds the wrong way round give 0, and the zoo is
    // then full even when empty.
    const int rangeSize = std::max(0, s.upperId - s.lowerId + 1);
    return CountZooPets() >= std::min(s.maxNumPets, rangeSize);
}

int CreateChildPet(Pet* parent)
{
    const bool carnivore = parent->IsCarnivore();
    std::vector<std::string> egg;
    AddEggStageNames(&egg, parent);
    std::vector<std::string> hatched;
    AddHatchedStageNames(&hatched, parent, carnivore);
    // Null for any other kind of factory, which the next test turns into a refusal.
    LevelFactorySimple* const factory =
        dynamic_cast<LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr());
    if (egg.empty() || hatched.empty() || !factory || IsZooFullOfPets()) {
        std::cout << "No egg laid by pet " << parent->GetId() << "\n";
        return -1;
    }
    PetEntry entry;
    entry.roomId = parent->GetRoomId();
    entry.carnivore = carnivore ? 1 : 0;
    entry.stageNames = {egg, hatched};
    if (parent->GetTaskList()) {
        entry.taskList = parent->GetTaskList();
    }
    // Held here as well, so the worker outlives DropWorker and can still be asked for the id.
    const RCPtr<LevelWorkerAddPet> worker = new LevelWorkerAddPet(entry);
    factory->AddWorker(RCPtr<LevelWorker>(worker.GetPtr()), true);
    // Asked straight after AddWorker, so the worker must have done its work within that call.
    if (!worker->GetPet()) {
        // (The worker said why.) Saved, it would make the egg at the next load after all.
        factory->DropWorker(worker.GetPtr());
        return -1;
    }
    return worker->GetPetId();
}

} // namespace Tovu
