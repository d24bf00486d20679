/*
 * Grows, moves and tests an axis-aligned box held as six bounds. Adding points or boxes only ever
 * widens it, while SetFromSphere replaces the old bounds outright. The overlap tests look for one
 * axis that separates the two shapes and answer false as soon as they find it.
 */
#include "core/maths/BoundingBox.h"

#include "core/base/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tovu
{

BoundingBox::BoundingBox(const float xMin, const float xMax, const float yMin, const float yMax, const float zMin,
                         const float zMax)
    : m_xMin(xMin), m_xMax(xMax), m_yMin(yMin), m_yMax(yMax), m_zMin(zMin), m_zMax(zMax)
{
}

void BoundingBox::AddPoint(const float x, const float y, const float z)
{
    // Two separate tests per axis, so the first point into the empty box sets both bounds.
    if (x < m_xMin) m_xMin = x;
    if (x > m_xMax) m_xMax = x;
    if (y < m_yMin) m_yMin = y;
    if (y > m_yMax) m_yMax = y;
    if (z < m_zMin) m_zMin = z;
    if (z > m_zMax) m_zMax = z;
}

void BoundingBox::AddBox(const BoundingBox& o)
{
    if (o.m_xMin < m_xMin) m_xMin = o.m_xMin;
    if (o.m_xMax > m_xMax) m_xMax = o.m_xMax;
    if (o.m_yMin < m_yMin) m_yMin = o.m_yMin;
    if (o.m_yMax > m_yMax) m_yMax = o.m_yMax;
    if (o.m_zMin < m_zMin) m_zMin = o.m_zMin;
    if (o.m_zMax > m_zMax) m_zMax = o.m_zMax;
}

bool BoundingBox::Intersects(const BoundingBox& o) const
{
    if (o.m_xMin + TOLERANCE >= m_xMax || m_xMin + TOLERANCE >= o.m_xMax) return false;
    if (o.m_yMin + TOLERANCE >= m_yMax || m_yMin + TOLERANCE >= o.m_yMax) return false;
    if (o.m_zMin + TOLERANCE >= m_zMax || m_zMin + TOLERANCE >= o.m_zMax) return false;
    return true;
}

bool BoundingBox::IntersectsSphere(const BoundingSphere& sphere) const
{
    BoundingBox round;
    round.SetFromSphere(sphere);
    return Intersects(round);
}

bool BoundingBox::IntersectsSegment(const Vec3f& from, const Vec3f& to) const
{
    // The part of the line (0 at from, 1 at to) inside each pair of faces, narrowed axis by axis.
    const float starts[3] = {from.x, from.y, from.z};
    const float ends[3] = {to.x, to.y, to.z};
    const float mins[3] = {m_xMin, m_yMin, m_zMin};
    const float maxes[3] = {m_xMax, m_yMax, m_zMax};
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (mins[axis] > maxes[axis]) {
            return false;
        }
        const float d = ends[axis] - starts[axis];
        // A line parallel to these faces never crosses them, and dividing by zero could give NaN
        // for a start lying on a face. It is inside for its whole length or not at all.
        if (d == 0.0f) {
            if (starts[axis] < mins[axis] || starts[axis] > maxes[axis]) {
                return false;
            }
            continue;
        }
        // From x = -2 to x = 2 against faces at -1 and 1, d is 4 and the line is inside from 0.25
        // to 0.75. A line running the other way meets the max face first, hence the swap.
        float t0 = (mins[axis] - starts[axis]) / d;
        float t1 = (maxes[axis] - starts[axis]) / d;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        // The axes share no common stretch of the line. Equal values pass, so grazing an edge or
        // corner counts, unlike in Intersects.
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

void BoundingBox::SetFromSphere(const BoundingSphere& sphere)
{
    const Vec3f& c = sphere.GetCentre();
    const float r = sphere.GetRadius();
    *this = BoundingBox(c.x - r, c.x + r, c.y - r, c.y + r, c.z - r, c.z + r);
}

BoundingSphere BoundingBox::GetBoundingSphere() const
{
    const Vec3f centre((m_xMin + m_xMax) * 0.5f, (m_yMin + m_yMax) * 0.5f, (m_zMin + m_zMax) * 0.5f);
    // Half the diagonal, so all eight corners lie on the sphere: a cube of side 2 gives about
    // 1.732.
    return BoundingSphere(centre, (centre - Vec3f(m_xMin, m_yMin, m_zMin)).Length());
}

void BoundingBox::Translate(const float dx, const float dy, const float dz)
{
    m_xMin += dx;
    m_xMax += dx;
    m_yMin += dy;
    m_yMax += dy;
    m_zMin += dz;
    m_zMax += dz;
}

} // namespace Tovu
