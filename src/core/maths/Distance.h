#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/maths/LineSeg.h"
#include "core/maths/Vec2f.h"
#include "core/maths/Vec3f.h"

namespace Tovu
{

// A triangle as the closest-point routines take it: the points origin + s edge0 + t edge1
// with s, t >= 0 and s + t <= 1.
class EdgeTri
{
public:
    EdgeTri() = default;
    EdgeTri(const Vec3f& p0, const Vec3f& p1, const Vec3f& p2) : origin(p0), edge0(p1 - p0), edge1(p2 - p0) {}

    // The point at (s, t).
    Vec3f At(float s, float t) const;

    Vec3f origin;
    Vec3f edge0;
    Vec3f edge1;
};

// Each routine returns a squared distance, never negative, and writes the parameters of the
// closest points only where it is given somewhere to write them.

// Point to triangle; (s, t) of the closest point.
float PointTriSquaredDistance(const Vec3f& p, const EdgeTri& tri, float* s = nullptr, float* t = nullptr);
// Segment to segment; the parameters (0 to 1) of the closest points.
float SegSegSquaredDistance(const LineSeg& seg0, const LineSeg& seg1, float* s0 = nullptr, float* s1 = nullptr);
// Segment to triangle; r on the segment, (s, t) on the triangle.
float SegTriSquaredDistance(const LineSeg& seg, const EdgeTri& tri, float* r = nullptr, float* s = nullptr,
                            float* t = nullptr);
// The sphere's centre lies nearer the triangle than its radius.
bool SphereIntersectsTri(const EdgeTri& tri, const BoundingSphere& sphere);
// Even-odd crossing test of p against the polygon of count points.
bool IsPointInPolygon(int count, const Vec2f* points, const Vec2f& p);

} // namespace Tovu
