#pragma once

#include "world/objects/VisibleGameObject.h"

namespace Tovu
{

// A moving surface that objects ride. Nothing in the engine makes one: platform searches
// cast to it.
class Platform : public VisibleGameObject
{
public:
    static constexpr unsigned KIND = KIND_PLATFORM;

    Platform() { AddKind(KIND); }
    // The platform's movement in the current frame (zero without a moving solid).
    virtual void GetOrientationChange(Orientation* change) = 0;
    // The position of the platform's moving solid.
    virtual Vec3f GetCentre() = 0;
    // The top height.
    virtual float GetHeight() = 0;
};

} // namespace Tovu
