#include "zoo/items/ShopDoorway.h"

#include "runtime/Engine.h"
#include "world/characters/CharacterGameObject.h"
#include "world/objects/FindGameObject.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/GameScreens.h"
#include "zoo/view/TutorialBox.h"

#include <cmath>

namespace Tovu
{

void ShopDoorway::Update()
{
    if (m_enteredId == 0) {
        return;
    }
    const RCPtr<GameObject> entered = FindGameObject<GameObject>(m_enteredId);
    if (!entered || !Intersects(entered.GetPtr())) {
        m_enteredId = 0;
    }
}

void ShopDoorway::OnPlayerCollision(CharacterGameObject* player)
{
    if (!player || m_enteredId != 0 || TutorialBox::Instance()->IsVisible() || !IsInDoorway(*player)) {
        return;
    }
    // An avatar walking up to an item that lies in the door, or past it, is after the item: it
    // reaches it and is offered its menu, and the door opens once it has stepped out and back in.
    if (const auto* avatar = KindCast<PetPlayer>(player); avatar && avatar->IsWalking() && avatar->GetAimedItem()) {
        m_enteredId = player->GetId();
        return;
    }
    // The engine starts no fade while another runs: the door stays armed then, so that the
    // avatar still on it opens the shop at the next touch instead of having to step out first.
    Engine* engine = Engine::Instance();
    if (engine->IsInTransition()) {
        return;
    }
    engine->ChangeState(GameScreen::PET_SHOP, StateChange::FADE_OUT);
    m_enteredId = player->GetId();
}

bool ShopDoorway::IsInDoorway(CharacterGameObject& player)
{
    // The avatar's sphere rides above its feet and reaches out round it: met by the door's, it
    // may still stand in front of the doorway.
    const Vec3f feet = player.GetPosition();
    const BoundingSphere* const door = GetBoundingSphere();
    const Vec3f apart = feet - door->GetCentre();
    return std::hypot(apart.x, apart.z) < door->GetRadius();
}

void ShopDoorway::Register()
{
    SingleGameObjectFactory::Instance()->Add("pet-shop-door", [] { return static_cast<GameObject*>(new ShopDoorway); });
}

} // namespace Tovu
