#pragma once

#include "core/base/Shareable.h"

namespace Tovu
{

class BoundingSphere;
class CollisionVolume;

// What a game object asks of the level it lives in; the level of the level files derives
// from it. Objects hold a plain back pointer to their level, so a level clears it on every
// object it holds (GameObject::SetLevel(nullptr)) before it goes.
class GameObjectLevel : public Shareable
{
public:
    ~GameObjectLevel() override = default;

    // The first key under which the Engine files the level's objects.
    virtual int GetId() const = 0;
    // The room now shown; the second key of the Engine's room registry.
    virtual int GetCurrentRoomId() const = 0;
    // Merges into out the geometry of the current room's solids whose spheres meet region.
    virtual void CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const = 0;
};

} // namespace Tovu
