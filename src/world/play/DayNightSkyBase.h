#pragma once

#include "core/base/Shareable.h"

namespace Tovu
{

// The sky the game installs in the Engine: outdoor rooms are lit by it and draw it behind the
// scene. The base does nothing.
class DayNightSkyBase : public Shareable
{
public:
    ~DayNightSkyBase() override = default;

    // Sets the outdoor light for the time of day.
    virtual void ApplyLighting() {}
    // Draws the sky with the camera's rotation only.
    virtual void Draw() {}
    // Advances the time of day by one frame.
    virtual void Update() {}
    // The time of day in hours, 0 to 24; the base keeps to noon.
    virtual float GetTimeOfDay() const { return 12.0f; }
};

} // namespace Tovu
