/*
 * Teleports what touches a sphere to another game object, which is kept as an id and looked up
 * afresh at each collision, so it may be loaded later than the portal or vanish. Both collision
 * handlers play the sound, resolve the destination, hand its placement to the traveller and then
 * deal with the room. Load and Save must keep the same order, sphere first and id second.
 */
#include "world/levels/Portal.h"

#include "core/files/File.h"
#include "runtime/Engine.h"
#include "world/characters/CharacterGameObject.h"
#include "world/objects/FindGameObject.h"
#include "world/levels/Level.h"
#include "world/objects/SingleGameObjectFactory.h"

namespace Tovu
{

void Portal::Register()
{
    SingleGameObjectFactory::Instance()->Add("portal", [] { return static_cast<GameObject*>(new Portal); });
}

bool Portal::Load(File& file)
{
    if (!m_sphere.Load(&file)) {
        return false;
    }
    if (!file.GetInteger(&m_destinationId)) {
        file.ReportError("Expected ID for portal destination.");
        return false;
    }
    return true;
}

bool Portal::Save(File& file) const
{
    file.WriteComment("// Portal b. sphere");
    m_sphere.Save(&file);
    file.WriteComment("// Portal destination ID");
    file.WriteInteger(m_destinationId);
    return !file.HasError();
}

void Portal::SetOrientation(const Orientation& o) { m_sphere.SetCentre(o.GetVertex()); }

Orientation* Portal::GetOrientation()
{
    // Rebuilt from the sphere at each call, so writing through the returned pointer does not move
    // the portal.
    m_orientation = Orientation();
    m_orientation.SetVertex(m_sphere.GetCentre());
    return &m_orientation;
}

GameObject* Portal::GetDestination() const
{
    const RCPtr<GameObject> destination = FindGameObject<GameObject>(m_destinationId);
    // The collision handlers dereference the orientation unchecked, so an object without one
    // counts as no destination.
    return destination && destination->GetOrientation() ? destination.GetPtr() : nullptr;
}

void Portal::PlaySound() const
{
    Engine* engine = Engine::Instance();
    engine->PlayWav(engine->GetConfigValue("portal"), 1.0f);
}

void Portal::OnPlayerCollision(CharacterGameObject* player)
{
    if (!player) {
        return;
    }
    // Played before the destination is looked up, so a portal that leads nowhere still sounds.
    PlaySound();
    GameObject* destination = GetDestination();
    // Without a level of rooms there is no room to change to.
    Level* level = dynamic_cast<Level*>(GetLevel());
    if (!destination || !level) {
        return;
    }
    player->SetOrientation(*destination->GetOrientation());
    level->SetCurrentRoom(destination->GetRoomId());
    // Comes last, so that the player's placement and the current room are already the new ones
    // when the change is announced.
    Engine::Instance()->NotifyRoomChange();
}

void Portal::OnCollision(GameObject* other)
{
    if (!other) {
        return;
    }
    PlaySound();
    GameObject* destination = GetDestination();
    if (!destination) {
        return;
    }
    other->SetOrientation(*destination->GetOrientation());
    Engine::Instance()->SetGameObjectRoom(other->GetId(), destination->GetRoomId());
}

} // namespace Tovu
