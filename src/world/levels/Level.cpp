/*
 * Ties rooms and game objects to one level and keeps the Engine's filing in step with the level's
 * own object list. One room at a time is current: drawing, collision, scene and lighting requests
 * go to it, and without one they do nothing or return an empty result. Objects join through
 * AddGameObject, and they are told when they leave, by removal or by the level's end.
 */
#include "world/levels/Level.h"

#include "core/maths/Matrix.h"
#include "runtime/Engine.h"
#include "scene/solids/SolidComponent.h"
#include "world/objects/GameObject.h"
#include "world/levels/Room.h"

#include <algorithm>

namespace Tovu
{

Level::Level() = default;

Level::~Level()
{
    for (const RCPtr<GameObject>& object : m_objects) {
        // An object that has since joined another level keeps that pointer, but its leave hook
        // still runs.
        if (object->GetLevel() == this) {
            object->SetLevel(nullptr);
        }
        object->OnLeaveLevel();
    }
    for (const RCPtr<Room>& room : m_rooms) {
        // Rooms are shared, so one held elsewhere can outlive the level and must not point back at
        // it.
        room->SetLevel(nullptr);
    }
}

int Level::GetCurrentRoomId() const
{
    return m_currentRoom ? m_currentRoom->GetId() : -1;
}

void Level::CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const
{
    if (m_currentRoom) {
        m_currentRoom->CollectCollisionVolume(out, region);
    }
}

void Level::AddRoom(const RCPtr<Room>& room)
{
    room->SetLevel(this);
    m_rooms.push_back(room);
    m_currentRoom = room;
}

void Level::SetCurrentRoom(int roomId)
{
    if (roomId < 0 || roomId >= GetRoomCount()) {
        return;
    }
    // AddRoom leaves the last room added current, so with three rooms just added,
    // SetCurrentRoom(2) returns here without running the hook.
    if (m_rooms[roomId] == m_currentRoom) {
        return;
    }
    m_currentRoom = m_rooms[roomId];
    m_currentRoom->OnBecomeCurrent();
}

Room* Level::GetRoom(int index) const
{
    return index >= 0 && index < GetRoomCount() ? m_rooms[index].GetPtr() : nullptr;
}

RCPtr<SolidComponent> Level::GetCurrentScene() const
{
    return m_currentRoom ? m_currentRoom->GetScene() : RCPtr<SolidComponent>();
}

int Level::DrawRoom()
{
    return m_currentRoom ? m_currentRoom->Draw() : 0;
}

bool Level::IsCurrentRoomIndoors() const
{
    return m_currentRoom && m_currentRoom->IsIndoors();
}

void Level::ApplyRoomLighting()
{
    if (m_currentRoom && m_currentRoom->IsIndoors()) {
        m_currentRoom->ApplyLighting();
    }
}

void Level::AddGameObject(const RCPtr<GameObject>& object)
{
    object->SetLevel(this);
    Matrix identity;
    identity.SetIdentity();
    // Gives the object a sphere at its present place before the Engine files it.
    object->UpdateBoundingSphere(identity);
    Engine::Instance()->AddGameObject(m_id, object->GetRoomId(), object);
    m_objects.push_back(object);
}

void Level::RemoveGameObject(int id)
{
    // Finds the first object with the id; a second one with the same id stays in the list.
    const auto kept = std::find_if(m_objects.begin(), m_objects.end(),
                                   [id](const RCPtr<GameObject>& object) { return object->GetId() == id; });
    if (kept == m_objects.end()) {
        return;
    }
    Engine* engine = Engine::Instance();
    // Another object may have taken the id since; it stays filed.
    if (engine->GetGameObject(id).GetPtr() == kept->GetPtr()) {
        engine->EraseGameObject(id);
    }
    if ((*kept)->GetLevel() == this) {
        (*kept)->SetLevel(nullptr);
    }
    (*kept)->OnLeaveLevel();
    // Erased last, since the list may hold the final reference and the calls above still need the
    // object.
    m_objects.erase(kept);
}

void Level::ReRegisterObjects()
{
    Engine* engine = Engine::Instance();
    // This empties the Engine's maps altogether, so objects this level does not keep are no longer
    // filed afterwards.
    engine->ClearGameObjects();
    for (const RCPtr<GameObject>& object : m_objects) {
        engine->AddGameObject(m_id, object->GetRoomId(), object);
    }
}

} // namespace Tovu
