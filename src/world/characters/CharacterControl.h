#pragma once

#include "world/objects/Controller.h"

namespace Tovu
{

class BoundingSphere;
class Vec3f;

// The controller of every character: a move with wall sliding, then the world bounds
// ("bound_min_x" ... "bound_max_z", read at the first clamp), then out of any wall the resting
// sphere still overlaps.
class CharacterControl : public Controller
{
public:
    // Run with "max_step_height".
    void Update(FreeMovingGameObject* object) override;

    void Run(FreeMovingGameObject* object, float maxStep);
    void ClampToBounds(FreeMovingGameObject* object);
    // Along the summed normals of the walls the sphere touches, by the radius less the distance
    // to the first of them.
    void PushOutOfWalls(FreeMovingGameObject* object);
    // Undoes the frame's move in x and z when it carried the feet from in front of a wall
    // through it to its back.
    void KeepInFrontOfWalls(FreeMovingGameObject* object, const Vec3f& before);
    // A sphere moving from one to the other hits a wall of the object's moving volume.
    static bool HitsWall(FreeMovingGameObject* object, const BoundingSphere& from, const BoundingSphere& to);

    // Reads the movement settings at start-up; true.
    static bool LoadConfig();
};

} // namespace Tovu
