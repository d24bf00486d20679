#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/maths/Orientation.h"
#include "world/objects/GameObject.h"

namespace Tovu
{

// An invisible sphere that sends whoever touches it to its destination object, playing the
// sound of the setting "portal". The player takes the destination's room along as the current
// room; any other traveller is only filed there. Level body: the sphere, then the destination's
// game-object id.
class Portal : public GameObject
{
public:
    static constexpr unsigned KIND = KIND_PORTAL;

    Portal() { AddKind(KIND); }
    // Adds "portal" to the game-object factory.
    static void Register();

    bool Load(File& file) override;
    bool Save(File& file) const override;
    const char* GetTypeName() const override { return "portal"; }
    void Draw() override {}
    void UpdateBoundingSphere(const Matrix&) override {}
    BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    // Moves the sphere to the position.
    void SetOrientation(const Orientation& o) override;
    // The sphere's centre, no rotation; each portal has its own.
    Orientation* GetOrientation() override;
    // The player arrives at the destination, whose room becomes current and is entered by
    // every state.
    void OnPlayerCollision(CharacterGameObject* player) override;
    // The object arrives at the destination and is filed in its room.
    void OnCollision(GameObject* other) override;

    int GetDestinationId() const { return m_destinationId; }

private:
    // The destination object when it exists and has a placement.
    GameObject* GetDestination() const;
    void PlaySound() const;

    BoundingSphere m_sphere;
    int m_destinationId = 0;
    Orientation m_orientation;
};

} // namespace Tovu
