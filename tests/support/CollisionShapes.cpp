/*
 * Builds triangles for collision tests: FloorAt and WallAt choose the axes, PlaneTri sets the
 * corners, and Facing settles their order.
 */
#include "support/CollisionShapes.h"

using Tovu::CollisionTri;
using Tovu::Vec3f;

namespace TovuTest
{

CollisionTri Facing(const Vec3f& a, const Vec3f& b, const Vec3f& c, const Vec3f& facing)
{
    CollisionTri tri;
    tri.SetVertex(a, 0);
    tri.SetVertex(b, 1);
    tri.SetVertex(c, 2);
    // Swapping two corners reverses the normal; one at right angles to facing keeps the given
    // order.
    if (tri.GetNormal().DotProduct(facing) < 0.0f) {
        tri.SetVertex(a, 0);
        tri.SetVertex(c, 1);
        tri.SetVertex(b, 2);
    }
    return tri;
}

CollisionTri PlaneTri(const Vec3f& point, const Vec3f& u, const Vec3f& v, const Vec3f& facing)
{
    // The corners' offsets cancel out, so point is the centroid; longer u or v stretch the
    // triangle.
    return Facing(point + -10.0f * u + -10.0f * v, point + 10.0f * u + -10.0f * v, point + 20.0f * v, facing);
}

CollisionTri FloorAt(const float y, const float x, const float z)
{
    return PlaneTri(Vec3f(x, y, z), Vec3f(1, 0, 0), Vec3f(0, 0, 1), Vec3f(0, 1, 0));
}

CollisionTri WallAt(const Vec3f& point, const Vec3f& along, const Vec3f& facing)
{
    return PlaneTri(point, along, Vec3f(0, 1, 0), facing);
}

} // namespace TovuTest
