/*
 * Replaces hanging fruit in two passes over the Engine's objects: the first gathers references to
 * the fruit, the second removes each from the level and adds a gathering one in its place.
 */
#include "support/GatheringFood.h"

#include "runtime/Engine.h"
#include "world/levels/Level.h"

#include <vector>

using namespace Tovu;

namespace TovuTest
{

void SwapInGatheringFruit(Level& level)
{
    // The level is changed only after this walk ends, and the references keep each fruit readable
    // until its replacement is built.
    std::vector<RCPtr<PetFood>> hanging;
    for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
        auto* food = dynamic_cast<PetFood*>(object.GetPtr());
        if (food && food->GetState() == PetFood::STATE_ON_TREE && !dynamic_cast<GatheringFood*>(food)) {
            hanging.emplace_back(food);
        }
    }
    for (const RCPtr<PetFood>& food : hanging) {
        const RCPtr<GatheringFood> gathering = new GatheringFood;
        gathering->SetLevel(&level);
        gathering->SetId(food->GetId());
        gathering->SetRoomId(food->GetHomeRoom());
        gathering->SetSolid(food->GetSolid());
        gathering->SetOrientation(food->GetHome());
        gathering->SetHome(food->GetHome(), food->GetHomeRoom());
        // The old fruit leaves before the new one enters, since both carry the same id.
        level.RemoveGameObject(food->GetId());
        gathering->SetState(PetFood::STATE_ON_TREE);
        level.AddGameObject(RCPtr<GameObject>(gathering.GetPtr()));
    }
}

} // namespace TovuTest
