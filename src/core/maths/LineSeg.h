#pragma once

#include "core/maths/Vec3f.h"

namespace Tovu
{

// The segment from origin (parameter 0) to origin + direction (parameter 1).
class LineSeg
{
public:
    LineSeg() = default;
    LineSeg(const Vec3f& origin, const Vec3f& direction) : m_origin(origin), m_direction(direction) {}

    const Vec3f& GetOrigin() const { return m_origin; }
    const Vec3f& GetDirection() const { return m_direction; }
    Vec3f GetEnd() const { return m_origin + m_direction; }

private:
    Vec3f m_origin;
    Vec3f m_direction;
};

// Squared distance from the point to the segment; t, when given, receives the parameter of
// the closest point.
float PointSegSquaredDistance(const Vec3f& p, const LineSeg& seg, float* t = nullptr);

} // namespace Tovu
