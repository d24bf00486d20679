/*
 * Keeps a triangle with the plane derived from it, and answers which side a point is on and
 * whether a sphere touches or sweeps into it. The side, floor and wall tests read the stored
 * plane, while the distance tests use the vertices, so both must describe the same triangle.
 * PlaneLess and IsSamePlane compare planes alone, whatever the triangles' positions within them.
 */
#include "core/maths/CollisionTri.h"

#include "core/base/Tolerance.h"

#include <cmath>

namespace Tovu
{

namespace
{

constexpr float FLOOR_NORMAL_Y = 0.7f;

} // namespace

void CollisionTri::SetVertex(const Vec3f& v, const int i)
{
    m_vertex[i] = v;
    // Changing vertex 0 or 1 later leaves the old plane in place until vertex 2 is set again or
    // ComputePlane is called.
    if (i == 2) {
        ComputePlane();
    }
}

void CollisionTri::ComputePlane()
{
    Vec3f normal;
    GetTriangleNormal(m_vertex[0], m_vertex[1], m_vertex[2], &normal);
    m_plane[0] = normal.x;
    m_plane[1] = normal.y;
    m_plane[2] = normal.z;
    m_plane[3] = -normal.DotProduct(m_vertex[0]);
}

bool CollisionTri::IsDegenerate() const
{
    return m_plane[0] == 0.0f && m_plane[1] == 0.0f && m_plane[2] == 0.0f;
}

bool CollisionTri::IsFloor() const
{
    return m_plane[1] > FLOOR_NORMAL_Y;
}

bool CollisionTri::IsWall() const
{
    // In double precision, so a normal y of exactly 0.7f (just below 0.7) is a wall.
    return static_cast<double>(m_plane[1]) < 0.7;
}

int CollisionTri::GetSide(const Vec3f& p) const
{
    const float s = GetNormal().DotProduct(p) + m_plane[3];
    if (s > 0.0f) {
        return 0;
    }
    if (s == 0.0f) {
        return 2;
    }
    return 1;
}

bool CollisionTri::IsSamePlane(const CollisionTri& other) const
{
    for (int i = 0; i < 4; ++i) {
        // Written as a negated "less than" so that a NaN makes the planes differ.
        if (!(std::fabs(m_plane[i] - other.m_plane[i]) < TOLERANCE)) {
            return false;
        }
    }
    return true;
}

bool CollisionTri::PlaneLess(const CollisionTri& t1, const CollisionTri& t2)
{
    for (int i = 0; i < 4; ++i) {
        // Whole cells keep the order transitive. With a plain tolerance, a could equal b and b
        // equal c while a and c differ, which breaks sorting.
        const int64_t c1 = ToleranceCell(t1.m_plane[i]);
        const int64_t c2 = ToleranceCell(t2.m_plane[i]);
        if (c1 != c2) {
            return c1 < c2;
        }
    }
    return false;
}

float CollisionTri::GetSquaredDistance(const Vec3f& p) const
{
    return PointTriSquaredDistance(p, GetEdgeTri());
}

bool CollisionTri::IntersectsSphere(const BoundingSphere& sphere) const
{
    return SphereIntersectsTri(GetEdgeTri(), sphere);
}

bool CollisionTri::IntersectsMovingSphere(const BoundingSphere& from, const BoundingSphere& to) const
{
    // One-sided: a sphere that starts behind the wall passes through it.
    if (GetSide(from.GetCentre()) == 1) {
        return false;
    }
    // Ending in front and clear of the triangle is no hit even when the start touched it, so a
    // body can back away from a wall.
    if (GetSide(to.GetCentre()) == 0 && !IntersectsSphere(to)) {
        return false;
    }
    // Only the start sphere's radius is used; movement code is tuned on that.
    const LineSeg path(from.GetCentre(), to.GetCentre() - from.GetCentre());
    const float r = from.GetRadius();
    // Strictly less, so a path passing at exactly the radius does not hit.
    return SegTriSquaredDistance(path, GetEdgeTri()) < r * r;
}

Vec3f GetCentroid(const CollisionTri& tri)
{
    return 0.33333334f * (tri.GetVertex(0) + tri.GetVertex(1) + tri.GetVertex(2));
}

} // namespace Tovu
