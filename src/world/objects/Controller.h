#pragma once

#include "core/base/Shareable.h"

#include <vector>

namespace Tovu
{

class CollisionTri;
class FreeMovingGameObject;

// Moves a free-moving object for one frame against its moving collision volume (the room
// near it and the own volumes of nearby objects): its physics step, the ground under it, and
// sliding along the walls it runs into. Holds no state of its own.
class Controller : public Shareable
{
public:
    ~Controller() override = default;

    // One frame of movement for the object.
    virtual void Update(FreeMovingGameObject* object) = 0;
    // Keeps the object on the ground: steps up or down by at most maxStep, otherwise starts a
    // fall; a falling object lands on the ground it reaches.
    virtual void UpdateHeight(FreeMovingGameObject* object, float maxStep);
    // The physics step and the ground, then the move slides along the walls it ran into.
    virtual void Move(FreeMovingGameObject* object, float maxStep);
    // Pushes the end of a move back from one wall; out is the end unchanged when the move does
    // not lead into the wall.
    virtual void CollideWall(FreeMovingGameObject* object, const CollisionTri& wall, float oldX, float oldZ,
                             float newX, float newZ, float* outX, float* outZ);
    // CollideWall for each wall in turn, each from the old position to the last result.
    virtual void CollideWalls(FreeMovingGameObject* object, const std::vector<CollisionTri>& walls, float oldX,
                              float oldZ, float newX, float newZ, float* outX, float* outZ);
    // Runs first in every Move; nothing here.
    virtual void OnBeforeMove(FreeMovingGameObject* /*object*/) {}

    // The settings "max_step_height", "smallest_reverse_dist", "smallest_reverse_dist_falling"
    // and "smallest_dot_product", read anew; the first use reads them when nothing has.
    static void ReadSettings();
    static float GetMaxStepHeight();

private:
    struct Settings
    {
        bool read = false;
        float maxStepHeight = 0.0f;
        float smallestReverseDist = 0.0f;
        float smallestReverseDistFalling = 0.0f;
        float smallestDotProduct = 0.0f;
    };
    static Settings s_settings;
    static const Settings& GetSettings();
};

} // namespace Tovu
