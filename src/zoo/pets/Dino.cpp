#include "zoo/pets/Dino.h"

#include "runtime/Engine.h"
#include "world/objects/GameObjectLevel.h"
#include "zoo/pets/PetAi.h"
#include "zoo/pets/PetAiDecide.h"
#include "zoo/pets/PetSettings.h"
#include "zoo/pets/Veg.h"

namespace Tovu
{

namespace
{

constexpr float PREY_CHECK_INTERVAL = 1.0f;

} // namespace

Dino::Dino()
{
    AddKind(KIND);
    SetDecision(new DinoDecide);
}

void Dino::LookForPrey()
{
    m_preyCheckTimer += Engine::Instance()->GetDeltaTime();
    if (m_preyCheckTimer < PREY_CHECK_INTERVAL) {
        return;
    }
    m_preyCheckTimer = 0.0f;
    const GameObjectLevel* const level = GetLevel();
    PetAi* const ai = GetCurrentAi();
    if (!level || !ai) {
        return;
    }
    const float losRadius = GetPetSettings().losRadius;
    const Vec3f position = GetPosition();
    RCPtr<GameObject> best;
    float bestDistance = 1e9f;
    // The room's objects in ascending id order: the lower id wins a tie. Only one nearer than
    // the best so far can win, so only it needs the sight line, the costly test.
    for (const auto& [id, recipient] : Engine::Instance()->GetGameObjectsInRoom(level->GetId(), level->GetCurrentRoomId())) {
        Veg* const prey = KindCast<Veg>(AsGameObject(recipient.GetPtr()));
        if (!prey || prey->IsEgg() || prey->GetState() == STATE_DYING || prey->GetState() == STATE_REMOVED) {
            continue;
        }
        const float d = (prey->GetPosition() - position).Length();
        if (d < bestDistance && ai->HasLineOfSightTo(prey, losRadius)) {
            bestDistance = d;
            best = prey;
        }
    }
    if (best) {
        FollowObject(best.GetPtr());
    }
}

} // namespace Tovu
