/*
 * Adds the player's collisions to the engine's running state: the player is filed in the current
 * room, the base update runs, then the room's objects are tested against the player.
 */
#include "game/EsRunningStandIn.h"

#include "runtime/Engine.h"
#include "world/CharacterGameObject.h"
#include "world/Level.h"

namespace Tovu
{

void EsRunningStandIn::Update()
{
    Engine* engine = Engine::Instance();
    // The counted reference keeps the character alive through the update, even if it is removed
    // there.
    const RCPtr<CharacterGameObject> player =
        dynamic_cast<CharacterGameObject*>(engine->GetGameObject(kStandInPlayerId).GetPtr());
    if (player && m_level) {
        engine->SetGameObjectRoom(kStandInPlayerId, m_level->GetCurrentRoomId());
    }
    EngineRunningBase::Update();
    if (player && m_level) {
        RunPlayerCollisions(player.GetPtr());
    }
}

void EsRunningStandIn::RunPlayerCollisions(CharacterGameObject* player)
{
    // Holding the old level keeps the comparison below sound once a collision has replaced
    // m_level.
    const RCPtr<Level> level = m_level;
    const int room = level->GetCurrentRoomId();
    for (const RCPtr<GameObject>& object : SnapshotRoomObjects()) {
        // A portal has taken the player elsewhere: what is left belongs to the old room.
        if (m_level != level || level->GetCurrentRoomId() != room) {
            return;
        }
        if (object.GetPtr() == player || !IsStillInRoom(object.GetPtr())) {
            continue;
        }
        const int state = object->GetState();
        // The state is read at each object's turn, so one removed by an earlier collision is
        // skipped.
        if (state != GameObject::STATE_REMOVED && state != GameObject::STATE_DYING && player->Intersects(object.GetPtr())) {
            object->OnPlayerCollision(player);
        }
    }
}

void RegisterRunningStandIn() { Engine::Instance()->AddState("running", new EsRunningStandIn); }

} // namespace Tovu
