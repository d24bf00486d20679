#pragma once

#include "core/messages/MessageRecipient.h"
#include "core/maths/Vec3f.h"

#include <climits>

namespace Tovu
{

class BoundingSphere;
class CharacterGameObject;
class File;
class GameObjectLevel;
class Matrix;
class Message;
class Orientation;

// Everything in a room that is updated, drawn, saved in a level file and addressed by game
// messages. The id and the state come from MessageRecipient. State codes the engine tests:
// 0 initial, 2 dead or removed, 5 carried (held by its carrier: no other object collides with
// it and nothing under it holds it up), 9 dying or being eaten, 10 fading out, 19 held in place.
// The highest id a game object may have: the collision turn walks the ids counting one past
// each, which must still fit an int. A level entry's -1 asks for an id to be given it.
constexpr int MAX_GAME_OBJECT_ID = INT_MAX - 1;

class GameObject : public MessageRecipient
{
public:
    static constexpr int STATE_REMOVED = 2;
    static constexpr int STATE_CARRIED = 5;
    static constexpr int STATE_DYING = 9;
    static constexpr int STATE_FADING = 10;
    static constexpr int STATE_HELD = 19;

    GameObject();
    ~GameObject() override = default;

    // The engine layers keep nothing in level files: reads nothing, true.
    bool Load(File& file) override;
    bool IsGameObject() const override;

    virtual void Draw() = 0;
    // May be null.
    virtual BoundingSphere* GetBoundingSphere() = 0;
    // Moves the bounding sphere to the object's placement under m.
    virtual void UpdateBoundingSphere(const Matrix& m) = 0;
    // The factory name written to level files.
    const char* GetTypeName() const override = 0;
    // Once per frame while the object's room is current.
    virtual void Update();
    virtual bool IsVisible() const;
    // The level has just taken the object in.
    virtual void OnAddToLevel(GameObjectLevel* level);
    // The level has let the object go (taken out, or the level itself is going): what the
    // object holds of others of the level is to be let go too. Nothing here.
    virtual void OnLeaveLevel() {}
    // The player's character touched the object.
    virtual void OnPlayerCollision(CharacterGameObject* player);
    virtual void OnCollision(GameObject* other);
    virtual void SetOrientation(const Orientation& o);
    // Null for classes that keep no orientation; else writable in place.
    virtual Orientation* GetOrientation();
    // The position of GetOrientation; (0, 0, 0) without one.
    virtual Vec3f GetPosition();
    // The object's room has become the current one.
    virtual void OnEnterRoom();
    // Writes the object's own body into a level file.
    virtual bool Save(File& file) const = 0;

    // Both spheres exist and intersect.
    bool Intersects(GameObject* other);

    void SetDrawLast(bool drawLast) { m_drawLast = drawLast; }
    bool IsDrawLast() const { return m_drawLast; }
    // Drawn in the passes for second-pass objects (after the first objects, or after the
    // draw-last ones).
    void SetSecondPass(bool secondPass) { m_secondPass = secondPass; }
    bool IsSecondPass() const { return m_secondPass; }
    int GetRoomId() const { return m_roomId; }
    // Through Engine::SetGameObjectRoom, which also moves the registry entry.
    void SetRoomId(int roomId) override { m_roomId = roomId; }
    GameObjectLevel* GetLevel() const { return m_level; }
    void SetLevel(GameObjectLevel* level) { m_level = level; }
    // Its body was read whole but refused (reported): the level goes on without it.
    bool IsLoadRefused() const { return m_loadRefused; }

    // The classes the object is of, one bit each (KIND_...; the game's own from KIND_FIRST_GAME
    // up), set by their constructors: the per-frame passes ask these bits where a dynamic_cast
    // would walk the class tree for every object and every pair.
    static constexpr unsigned KIND_VISIBLE = 1u << 0;
    static constexpr unsigned KIND_PLATFORM = 1u << 1;
    static constexpr unsigned KIND_PORTAL = 1u << 2;
    static constexpr unsigned KIND_SORT_SCENE = 1u << 3;
    static constexpr unsigned KIND_FIRST_GAME = 1u << 8;
    // Whether the object is of any of the given kinds.
    bool IsKind(unsigned kinds) const { return (m_kinds & kinds) != 0; }

protected:
    // Called by the constructor of each class that has a kind bit.
    void AddKind(unsigned kind) { m_kinds |= kind; }
    // Called by a Load that read its whole body and refuses what it names.
    void RefuseLoad() { m_loadRefused = true; }

private:
    int m_roomId = 0;
    // Not owned; the level clears it before it goes.
    GameObjectLevel* m_level = nullptr;
    bool m_drawLast = false;
    bool m_secondPass = false;
    bool m_loadRefused = false;
    unsigned m_kinds = 0;
};

// The object as a T (a class with a kind bit T::KIND) when it is one, else null.
template <class T>
T* KindCast(GameObject* object)
{
    return object && object->IsKind(T::KIND) ? static_cast<T*>(object) : nullptr;
}

template <class T>
const T* KindCast(const GameObject* object)
{
    return object && object->IsKind(T::KIND) ? static_cast<const T*>(object) : nullptr;
}

// The registry's recipient as a game object, or null.
inline GameObject* AsGameObject(MessageRecipient* recipient)
{
    return recipient && recipient->IsGameObject() ? static_cast<GameObject*>(recipient) : nullptr;
}

} // namespace Tovu
