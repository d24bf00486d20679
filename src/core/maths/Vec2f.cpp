/*
 * Length and dot product arithmetic on two floats; Normalize divides by the length, so (3, 4)
 * becomes (0.6, 0.8).
 */
#include "core/maths/Vec2f.h"

#include <cmath>

namespace Tovu
{

bool Vec2f::Normalize()
{
    const float length = std::sqrt(x * x + y * y);
    if (length == 0.0f) {
        return false;
    }
    x /= length;
    y /= length;
    return true;
}

float DotProduct(const Vec2f& a, const Vec2f& b)
{
    return a.x * b.x + a.y * b.y;
}

} // namespace Tovu
