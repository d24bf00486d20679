#pragma once

#include "scene/functions/Function.h"

namespace Tovu
{

// Sine motion, axis by axis: value = sin((t + period offset) / period 2 pi) multiplier + offset.
// Its body holds, for x, then y, then z, the period, period offset, multiplier and offset. An
// axis whose period is 0.00005 or less is left as it is. This class writes positions.
class FunctionSimple : public Function
{
public:
    bool Load(File* file) override;
    void Update(Orientation* orientation) override;

protected:
    // Writes one axis's value (0 x, 1 y, 2 z).
    virtual void Write(Orientation* orientation, int axis, float value) const;

private:
    struct Axis
    {
        float period = 0.0f;
        float periodOffset = 0.0f;
        float multiplier = 0.0f;
        float offset = 0.0f;
    };
    Axis m_axes[3];
};

// The same sine motion written to the rotations (through the wrapping angle setters).
class FunctionSimpleRotation : public FunctionSimple
{
protected:
    void Write(Orientation* orientation, int axis, float value) const override;
};

} // namespace Tovu
