#pragma once

#include "core/maths/BoundingSphere.h"
#include "zoo/items/PetFence.h"

namespace Tovu
{

// "pet-gate": a fence whose door swings open by itself while player 0's avatar meets it and
// shuts, creaking, once the avatar has left. Locked, it shows a lock, stays shut and says so once;
// state 49 unlocks it (the pet camera looks at it, then back at the avatar), 48 locks it. The
// door is child 0 of child 0 of its composite solid; a solid without one is refused at load.
// Level-file body: the block's, "// Lock solid name", the lock's file, "// Locked flag", 0 or 1.
class PetGate : public PetFence
{
public:
    static constexpr int STATE_LOCK = 48;
    static constexpr int STATE_UNLOCK = 49;
    enum Swing
    {
        CLOSED,
        OPEN,
        OPENING,
        CLOSING
    };

    PetGate();

    // The block's body, the lock and the flag; refused when the lock's name is unsafe, the lock
    // does not load or the solid has no door.
    bool Load(File& file) override;
    bool Save(File& file) const override;
    void SetState(int state) override;
    // The block, then the lock while locked.
    void Draw() override;
    const char* GetTypeName() const override { return "pet-gate"; }
    // The block's update, then the swing (or only the lock's own update while locked).
    void Update() override;
    // Locked: the hint, once; else the block's.
    void OnPlayerCollision(CharacterGameObject* other) override;
    // Put down, the door's turn is its closed one.
    void Drop() override;
    // The door shuts at once.
    void OnPickedUp() override;
    // The solid's file name, as a plain block.
    std::string GetTypeNameString() const override;
    // The closed turn is the new solid's door's.
    void SetSolid(const RCPtr<SolidComponent>& solid) override;
    // The block's, counting a gate moved (statistic 4) instead of a fence.
    void OnMovedByPlayer() override;

    // The door's placement; null for a solid without a door.
    Orientation* GetDoorOrientation() const;
    // +1 or -1: the door swings away from the avatar.
    float GetSwingDirection() const;
    // Advances the swing timer by the frame time; the door's offset (degrees) from where it
    // swings to: 90 at the start, 0 at the swing time, overshooting on the way.
    float GetSwingAngle();

    int GetSwing() const { return m_swing; }
    bool IsLocked() const { return m_locked; }
    float GetSwingTime() const { return m_swingTime; }

    // Adds "pet-gate" to the game-object factory.
    static void Register();

private:
    // Carried, or what player 0's avatar positions.
    bool IsHeld() const;
    void SetDoorTurn(float degrees);

    int m_swing = CLOSED;
    float m_closedAngle = 0.0f;
    float m_openAngle = 0.0f;
    float m_swingTimer = 0.0f;
    bool m_locked = false;
    RCPtr<SolidComponent> m_lock;
    std::string m_lockName;
    float m_direction = 1.0f;
    float m_swingTime;
    // Where GetDoorOrientation found the door, every frame's question.
    mutable RCPtr<SolidComponent> m_doorSolid;
    mutable SolidComponent* m_door = nullptr;
    // The gate's sphere as it last stood shut.
    BoundingSphere m_shutSphere;
};

} // namespace Tovu
