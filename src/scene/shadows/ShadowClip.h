#pragma once

#include "core/maths/Vec2f.h"

#include <vector>

namespace Tovu
{

// A point of a clipped contour in the x-z plane.
struct ClipPoint
{
    double x = 0.0;
    double z = 0.0;
};

// The intersection of an outline with a triangle, both as x-z points. True with the points
// when it is exactly one contour of at least 3 points, wound so that a fan of it faces up (+y).
// Coordinates that are not finite or lie beyond +-1000 give none. The clipper's memory is kept
// between calls, which must come from one thread at a time.
bool ClipToTriangle(const std::vector<Vec2f>& outline, const Vec2f triangle[3], std::vector<ClipPoint>* out);

} // namespace Tovu
