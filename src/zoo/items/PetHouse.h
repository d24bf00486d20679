#pragma once

#include "core/maths/Vec3f.h"
#include "zoo/view/Occluder.h"
#include "zoo/record/ZooKinds.h"

namespace Tovu
{

// "pet-house": one storey of a house, an occluder whose box is the storey's inside. A storey
// names the storey above it by id. While the avatar is inside a storey every storey above it
// fades (no lower than "pet-house-min-transluc") and the play camera looks from overhead; the
// storey itself stays solid. The chain upwards is followed once: it ends at a storey met
// before (a loop or a self-link) or at an id naming no storey.
class PetHouse : public Occluder
{
public:
    static constexpr unsigned KIND = ZooKind::PET_HOUSE;

    // No storey above; the minimum alpha from its setting.
    PetHouse();

    const char* GetTypeName() const override { return "pet-house"; }
    // Inside: the storeys above fade and player 0's camera goes overhead.
    void OnPlayerCollision(CharacterGameObject* player) override;
    // The storey and every storey above it.
    void SetOpaque(bool opaque) override;

    void SetNextStoreyId(int id) { m_nextStoreyId = id; }
    // Negative: none.
    int GetNextStoreyId() const { return m_nextStoreyId; }

private:
    // Every storey above this one, each once.
    void SetStoreysAboveOpaque(bool opaque) const;

    int m_nextStoreyId = -1;
};

// Where a click on the point walks the avatar: a point the pick met on a house of the current
// room (a wall, its roof, a storey above), not on the floor within its door, becomes the ground
// at the house's foot outside it, on the side nearest the point, clear of the walls by radius;
// any other point is itself. A click on a house is not a wish to stand inside it.
Vec3f OutsideHouseWalls(const Vec3f& point, float radius);

} // namespace Tovu
