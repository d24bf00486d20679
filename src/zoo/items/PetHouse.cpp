#include "zoo/items/PetHouse.h"

#include "runtime/Engine.h"
#include "world/characters/CharacterGameObject.h"
#include "world/objects/FindGameObject.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/view/PetCamera.h"

#include <set>

namespace Tovu
{

PetHouse::PetHouse()
{
    AddKind(KIND);
    SetMinAlpha(Engine::Instance()->GetConfigFloat("pet-house-min-transluc"));
}

void PetHouse::OnPlayerCollision(CharacterGameObject* player)
{
    const BoundingSphere* sphere = player ? player->GetBoundingSphere() : nullptr;
    if (!sphere || !GetBox().IntersectsSphere(*sphere)) {
        return;
    }
    SetStoreysAboveOpaque(false);
    if (PetCamera* camera = GetPetCamera(0)) {
        camera->SetOverhead(true);
    }
}

void PetHouse::SetOpaque(const bool opaque)
{
    Occluder::SetOpaque(opaque);
    SetStoreysAboveOpaque(opaque);
}

void PetHouse::SetStoreysAboveOpaque(const bool opaque) const
{
    std::set<const PetHouse*> met{this};
    RCPtr<PetHouse> storey = m_nextStoreyId < 0 ? nullptr : FindGameObject<PetHouse>(m_nextStoreyId);
    while (storey && met.insert(storey.GetPtr()).second) {
        storey->Occluder::SetOpaque(opaque);
        const int next = storey->GetNextStoreyId();
        storey = next < 0 ? nullptr : FindGameObject<PetHouse>(next);
    }
}

} // namespace Tovu
