#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/maths/Distance.h"
#include "core/maths/Vec3f.h"

namespace Tovu
{

// A triangle of collision geometry with its plane: unit normal (a, b, c) of
// (P0 - P1) x (P1 - P2) and d = -(normal . P0). Walls are one-sided: hit only from the front,
// the side the normal points to. A triangle of no area has the zero plane.
class CollisionTri
{
public:
    CollisionTri() = default;

    // Vertices are set in the order 0, 1, 2: setting vertex 2 computes the plane.
    void SetVertex(const Vec3f& v, int i);
    const Vec3f& GetVertex(const int i) const { return m_vertex[i]; }
    void ComputePlane();

    Vec3f GetNormal() const { return Vec3f(m_plane[0], m_plane[1], m_plane[2]); }
    float GetPlaneD() const { return m_plane[3]; }
    // The triangle has no area (its normal is zero).
    bool IsDegenerate() const;
    // Normal y above 0.7.
    bool IsFloor() const;
    // Every triangle that is not a floor: normal y below 0.7 in double precision.
    bool IsWall() const;
    // 0 in front of the plane, 2 on it, 1 behind.
    int GetSide(const Vec3f& p) const;
    // a, b, c and d each within 0.00005.
    bool IsSamePlane(const CollisionTri& other) const;
    // Strict weak order on the plane: a, b, c, d compared by their cell on the 0.00005 grid.
    // Planes in one cell are equivalent (and IsSamePlane); planes within the tolerance that
    // fall into neighbouring cells sort next to each other, where IsSamePlane merges them.
    static bool PlaneLess(const CollisionTri& t1, const CollisionTri& t2);

    EdgeTri GetEdgeTri() const { return EdgeTri(m_vertex[0], m_vertex[1], m_vertex[2]); }
    float GetSquaredDistance(const Vec3f& p) const;
    bool IntersectsSphere(const BoundingSphere& sphere) const;
    // A sphere moving from one sphere to the other hits the front of the triangle; only the
    // start sphere's radius counts.
    bool IntersectsMovingSphere(const BoundingSphere& from, const BoundingSphere& to) const;

protected:
    float GetPlane(const int i) const { return m_plane[i]; }

private:
    Vec3f m_vertex[3];
    float m_plane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// (P0 + P1 + P2) / 3.
Vec3f GetCentroid(const CollisionTri& tri);

} // namespace Tovu
