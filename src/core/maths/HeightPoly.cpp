/*
 * Flattens a floor triangle onto the x-z plane so that position tests on it become 2D ones. Build
 * must run before the bounds, inside and overlap tests, which read what it stores; GetHeight needs
 * only the plane.
 */
#include "core/maths/HeightPoly.h"

#include "core/base/Tolerance.h"

namespace Tovu
{

HeightPoly::HeightPoly(const CollisionTri& tri) : CollisionTri(tri) {}

void HeightPoly::Build()
{
    // Restarting at 0 lets Build run again without writing past m_points.
    m_numPoints = 0;
    for (int i = 0; i < 3; ++i) {
        const Vec3f& v = GetVertex(i);
        if (i == 0) {
            m_xMin = m_xMax = v.x;
            m_zMin = m_zMax = v.z;
        } else {
            if (v.x < m_xMin) m_xMin = v.x;
            if (v.x > m_xMax) m_xMax = v.x;
            if (v.z < m_zMin) m_zMin = v.z;
            if (v.z > m_zMax) m_zMax = v.z;
        }
        m_points[m_numPoints++] = Vec2f(v.x, v.z);
    }
}

float HeightPoly::GetHeight(const float x, const float z) const
{
    // Solves the plane equation for y: plane (0, 1, 0, -5) gives 5 everywhere. A vertical triangle
    // has y component 0 and no such height.
    return -(GetPlane(0) * x + GetPlane(2) * z + GetPlane(3)) / GetPlane(1);
}

bool HeightPoly::IsInBounds(const float x, const float z) const
{
    return m_xMin <= x && x <= m_xMax && m_zMin <= z && z <= m_zMax;
}

bool HeightPoly::IsPointInside(const float x, const float z) const
{
    return IsInBounds(x, z) && IsPointInPolygon(m_numPoints, m_points, Vec2f(x, z));
}

bool HeightPoly::OverlapsRect(const float xMin, const float xMax, const float zMin, const float zMax) const
{
    // Ranges that merely touch are rejected: 0 to 1 against 1 to 2 stops here.
    if (xMin + TOLERANCE >= m_xMax || m_xMin + TOLERANCE >= xMax) {
        return false;
    }
    if (zMin + TOLERANCE >= m_zMax || m_zMin + TOLERANCE >= zMax) {
        return false;
    }
    return true;
}

} // namespace Tovu
