#pragma once

#include "core/maths/Orientation.h"
#include "scene/functions/Function.h"

#include <vector>

namespace Tovu
{

// A path through timed control points. The solid moves from P[1] at P[1]'s time to P[n-2] at
// P[n-2]'s time: rotations linearly, positions along cubic Hermite segments whose end tangents
// P[0] and P[n-1] shape. Then the clock restarts and the solid waits where it stopped until the
// clock reaches P[1]'s time again. Before P[1]'s time nothing is written. Its body: the number
// of points (at least four), then each point's time and orientation; times never decrease and
// the first is 0.
class FunctionCtrlPoints : public Function
{
public:
    bool Load(File* file) override;
    void Update(Orientation* orientation) override;

private:
    struct ControlPoint
    {
        float time = 0.0f;
        Orientation orientation;
    };
    std::vector<ControlPoint> m_points;
};

} // namespace Tovu
