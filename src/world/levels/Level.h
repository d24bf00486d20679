#pragma once

#include "core/base/RCPtr.h"
#include "world/objects/GameObject.h"
#include "world/objects/GameObjectLevel.h"
#include "world/levels/Room.h"

#include <vector>

namespace Tovu
{

class SolidComponent;

// Everything one level file puts into the world: its rooms (a room's id is its index) and
// every game object ever added, which the level keeps while it lives. Objects are filed with
// the Engine under (level id, room id).
class Level : public GameObjectLevel
{
public:
    Level();
    // Clears the level pointer of every object it holds.
    ~Level() override;

    int GetId() const override { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetCurrentRoomId() const override;
    void CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const override;

    // Appends the room and makes it current, without its OnBecomeCurrent hook.
    void AddRoom(const RCPtr<Room>& room);
    // An id outside the room list changes nothing; another room than the current one becomes
    // current and its OnBecomeCurrent runs.
    void SetCurrentRoom(int roomId);
    int GetRoomCount() const { return static_cast<int>(m_rooms.size()); }
    // Null for an index outside the room list.
    Room* GetRoom(int index) const;
    RCPtr<Room> GetCurrentRoom() const { return m_currentRoom; }
    // Null without a current room.
    RCPtr<SolidComponent> GetCurrentScene() const;
    // The polygons the current room drew; 0 without one.
    int DrawRoom();
    // False without a current room.
    bool IsCurrentRoomIndoors() const;
    // The current room's own light, when it is indoors.
    void ApplyRoomLighting();

    void SetPlayAreaSize(int size) { m_playAreaSize = size; }

    // Sets the object's level and sphere, files it with the Engine and keeps it.
    void AddGameObject(const RCPtr<GameObject>& object);
    // Erases the object from the Engine and stops keeping it, so that a later
    // ReRegisterObjects does not file it again; an id the level does not keep changes nothing.
    void RemoveGameObject(int id);
    // Files every kept object with the Engine again, after clearing the Engine's maps.
    void ReRegisterObjects();
    const std::vector<RCPtr<GameObject>>& GetGameObjects() const { return m_objects; }

private:
    int m_id = 0;
    std::vector<RCPtr<Room>> m_rooms;
    RCPtr<Room> m_currentRoom;
    int m_playAreaSize = 100;
    std::vector<RCPtr<GameObject>> m_objects;
};

} // namespace Tovu
