#pragma once

#include "scene/functions/Function.h"

namespace Tovu
{

// A constant spin: each rotation grows by its angular velocity (degrees per second, the three
// floats of its body) times the frame time, wrapping past 360.
class FunctionRotate : public Function
{
public:
    bool Load(File* file) override;
    void Update(Orientation* orientation) override;

private:
    float m_velocity[3] = {0.0f, 0.0f, 0.0f};
};

} // namespace Tovu
