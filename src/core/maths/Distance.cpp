#include "core/maths/Distance.h"

#include <cmath>
#include <initializer_list>

namespace Tovu
{

namespace
{

// Two directions, or a segment and a triangle, count as parallel when |determinant| is below
// this share of the product of their squared lengths: an absolute bound would call a segment
// that passes straight through a small triangle parallel and miss the crossing.
constexpr float PARALLEL = 0.00001f;

void Store(float* const out, const float value)
{
    if (out) {
        *out = value;
    }
}

// A triangle with (next to) no area has no region analysis: its nearest point lies on one of
// its edges.
float PointDegenerateTriSquaredDistance(const Vec3f& p, const EdgeTri& tri, float* const s, float* const t)
{
    float u = 0.0f;
    float best = PointSegSquaredDistance(p, LineSeg(tri.origin, tri.edge0), &u);
    float bestS = u;
    float bestT = 0.0f;
    float d = PointSegSquaredDistance(p, LineSeg(tri.origin, tri.edge1), &u);
    if (d < best) {
        best = d;
        bestS = 0.0f;
        bestT = u;
    }
    d = PointSegSquaredDistance(p, LineSeg(tri.origin + tri.edge0, tri.edge1 - tri.edge0), &u);
    if (d < best) {
        best = d;
        bestS = 1.0f - u;
        bestT = u;
    }
    Store(s, bestS);
    Store(t, bestT);
    return best;
}

} // namespace

Vec3f EdgeTri::At(const float s, const float t) const
{
    return origin + s * edge0 + t * edge1;
}

float PointTriSquaredDistance(const Vec3f& p, const EdgeTri& tri, float* const sOut, float* const tOut)
{
    const Vec3f diff = tri.origin - p;
    const float a00 = tri.edge0.SquaredLength();
    const float a01 = tri.edge0.DotProduct(tri.edge1);
    const float a11 = tri.edge1.SquaredLength();
    const float b0 = diff.DotProduct(tri.edge0);
    const float b1 = diff.DotProduct(tri.edge1);
    const float c = diff.SquaredLength();
    const float det = std::fabs(a00 * a11 - a01 * a01);
    if (a00 == 0.0f || a11 == 0.0f || det <= 1e-10f * a00 * a11) {
        return PointDegenerateTriSquaredDistance(p, tri, sOut, tOut);
    }

    float s = a01 * b1 - a11 * b0;
    float t = a01 * b0 - a00 * b1;
    float sqrDist;
    // The seven regions of the (s, t) plane round the triangle.
    const auto OnEdgeT = [&](float* const param) {
        // Closest point on the edge s = 0.
        if (b1 >= 0.0f) {
            *param = 0.0f;
            return c;
        }
        if (-b1 >= a11) {
            *param = 1.0f;
            return a11 + 2.0f * b1 + c;
        }
        *param = -b1 / a11;
        return b1 * *param + c;
    };
    const auto OnEdgeS = [&](float* const param) {
        // Closest point on the edge t = 0.
        if (b0 >= 0.0f) {
            *param = 0.0f;
            return c;
        }
        if (-b0 >= a00) {
            *param = 1.0f;
            return a00 + 2.0f * b0 + c;
        }
        *param = -b0 / a00;
        return b0 * *param + c;
    };
    const auto Quadratic = [&]() { return s * (a00 * s + a01 * t + 2.0f * b0) + t * (a01 * s + a11 * t + 2.0f * b1) + c; };

    if (s + t <= det) {
        if (s < 0.0f) {
            if (t < 0.0f) {
                // Region 4: beyond the corner at the origin.
                if (b0 < 0.0f) {
                    t = 0.0f;
                    sqrDist = OnEdgeS(&s);
                } else {
                    s = 0.0f;
                    sqrDist = OnEdgeT(&t);
                }
            } else {
                // Region 3: beyond the edge s = 0.
                s = 0.0f;
                sqrDist = OnEdgeT(&t);
            }
        } else if (t < 0.0f) {
            // Region 5: beyond the edge t = 0.
            t = 0.0f;
            sqrDist = OnEdgeS(&s);
        } else {
            // Region 0: inside.
            const float invDet = 1.0f / det;
            s *= invDet;
            t *= invDet;
            sqrDist = Quadratic();
        }
    } else if (s < 0.0f) {
        // Region 2: beyond the corner at edge1's end.
        const float tmp0 = a01 + b0;
        const float tmp1 = a11 + b1;
        if (tmp1 > tmp0) {
            const float numer = tmp1 - tmp0;
            const float denom = a00 - 2.0f * a01 + a11;
            if (numer >= denom) {
                s = 1.0f;
                t = 0.0f;
                sqrDist = a00 + 2.0f * b0 + c;
            } else {
                s = numer / denom;
                t = 1.0f - s;
                sqrDist = Quadratic();
            }
        } else {
            s = 0.0f;
            if (tmp1 <= 0.0f) {
                t = 1.0f;
                sqrDist = a11 + 2.0f * b1 + c;
            } else {
                sqrDist = OnEdgeT(&t);
            }
        }
    } else if (t < 0.0f) {
        // Region 6: beyond the corner at edge0's end.
        const float tmp0 = a01 + b1;
        const float tmp1 = a00 + b0;
        if (tmp1 > tmp0) {
            const float numer = tmp1 - tmp0;
            const float denom = a00 - 2.0f * a01 + a11;
            if (numer >= denom) {
                t = 1.0f;
                s = 0.0f;
                sqrDist = a11 + 2.0f * b1 + c;
            } else {
                t = numer / denom;
                s = 1.0f - t;
                sqrDist = Quadratic();
            }
        } else {
            t = 0.0f;
            if (tmp1 <= 0.0f) {
                s = 1.0f;
                sqrDist = a00 + 2.0f * b0 + c;
            } else {
                sqrDist = OnEdgeS(&s);
            }
        }
    } else {
        // Region 1: beyond the edge s + t = 1.
        const float numer = a11 + b1 - a01 - b0;
        if (numer <= 0.0f) {
            s = 0.0f;
            t = 1.0f;
            sqrDist = a11 + 2.0f * b1 + c;
        } else {
            const float denom = a00 - 2.0f * a01 + a11;
            if (numer >= denom) {
                s = 1.0f;
                t = 0.0f;
                sqrDist = a00 + 2.0f * b0 + c;
            } else {
                s = numer / denom;
                t = 1.0f - s;
                sqrDist = Quadratic();
            }
        }
    }
    Store(sOut, s);
    Store(tOut, t);
    return std::fabs(sqrDist);
}

float SegSegSquaredDistance(const LineSeg& seg0, const LineSeg& seg1, float* const s0Out, float* const s1Out)
{
    const Vec3f& d0 = seg0.GetDirection();
    const Vec3f& d1 = seg1.GetDirection();
    const Vec3f diff = seg0.GetOrigin() - seg1.GetOrigin();
    const float a00 = d0.SquaredLength();
    const float a01 = -d0.DotProduct(d1);
    const float a11 = d1.SquaredLength();
    const float b0 = d0.DotProduct(diff);
    const float b1 = -d1.DotProduct(diff);
    const float det = std::fabs(a00 * a11 - a01 * a01);

    if (det > PARALLEL * a00 * a11) {
        // The closest points of the two lines, when both lie within the segments.
        const float s0 = (a01 * b1 - a11 * b0) / det;
        const float s1 = (a01 * b0 - a00 * b1) / det;
        if (s0 >= 0.0f && s0 <= 1.0f && s1 >= 0.0f && s1 <= 1.0f) {
            Store(s0Out, s0);
            Store(s1Out, s1);
            return std::fabs((seg0.GetOrigin() + s0 * d0 - (seg1.GetOrigin() + s1 * d1)).SquaredLength());
        }
    }
    // Otherwise (and for parallel segments) the distance is least on an edge of the parameter
    // square: an end point of one segment against the other segment.
    float u = 0.0f;
    float best = PointSegSquaredDistance(seg0.GetOrigin(), seg1, &u);
    float bestS0 = 0.0f;
    float bestS1 = u;
    float d = PointSegSquaredDistance(seg0.GetEnd(), seg1, &u);
    if (d < best) {
        best = d;
        bestS0 = 1.0f;
        bestS1 = u;
    }
    d = PointSegSquaredDistance(seg1.GetOrigin(), seg0, &u);
    if (d < best) {
        best = d;
        bestS0 = u;
        bestS1 = 0.0f;
    }
    d = PointSegSquaredDistance(seg1.GetEnd(), seg0, &u);
    if (d < best) {
        best = d;
        bestS0 = u;
        bestS1 = 1.0f;
    }
    Store(s0Out, bestS0);
    Store(s1Out, bestS1);
    return std::fabs(best);
}

float SegTriSquaredDistance(const LineSeg& seg, const EdgeTri& tri, float* const rOut, float* const sOut,
                            float* const tOut)
{
    const Vec3f& dir = seg.GetDirection();
    const Vec3f diff = tri.origin - seg.GetOrigin();
    // Normal equations of |diff + s edge0 + t edge1 - r dir|^2 in (r, s, t).
    const float a00 = dir.SquaredLength();
    const float a01 = -dir.DotProduct(tri.edge0);
    const float a02 = -dir.DotProduct(tri.edge1);
    const float a11 = tri.edge0.SquaredLength();
    const float a12 = tri.edge0.DotProduct(tri.edge1);
    const float a22 = tri.edge1.SquaredLength();
    const float b0 = dir.DotProduct(diff);
    const float b1 = -tri.edge0.DotProduct(diff);
    const float b2 = -tri.edge1.DotProduct(diff);
    const float c00 = a11 * a22 - a12 * a12;
    const float c01 = a02 * a12 - a01 * a22;
    const float c02 = a01 * a12 - a02 * a11;
    const float det = a00 * c00 + a01 * c01 + a02 * c02;

    if (std::fabs(det) > PARALLEL * a00 * a11 * a22) {
        const float c11 = a00 * a22 - a02 * a02;
        const float c12 = a02 * a01 - a00 * a12;
        const float c22 = a00 * a11 - a01 * a01;
        const float r = (c00 * b0 + c01 * b1 + c02 * b2) / det;
        const float s = (c01 * b0 + c11 * b1 + c12 * b2) / det;
        const float t = (c02 * b0 + c12 * b1 + c22 * b2) / det;
        if (r >= 0.0f && r <= 1.0f && s >= 0.0f && t >= 0.0f && s + t <= 1.0f) {
            Store(rOut, r);
            Store(sOut, s);
            Store(tOut, t);
            return std::fabs((seg.GetOrigin() + r * dir - tri.At(s, t)).SquaredLength());
        }
    }
    // Otherwise the distance is least on a face of the (r, s, t) domain: the segment against
    // one of the triangle's edges, or one of its end points against the triangle.
    const LineSeg edges[3] = {
        LineSeg(tri.origin, tri.edge0),
        LineSeg(tri.origin, tri.edge1),
        LineSeg(tri.origin + tri.edge0, tri.edge1 - tri.edge0),
    };
    float best = 0.0f;
    float bestR = 0.0f;
    float bestS = 0.0f;
    float bestT = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float r = 0.0f;
        float u = 0.0f;
        const float d = SegSegSquaredDistance(seg, edges[i], &r, &u);
        if (i == 0 || d < best) {
            best = d;
            bestR = r;
            bestS = (i == 0) ? u : (i == 1) ? 0.0f : 1.0f - u;
            bestT = (i == 0) ? 0.0f : u;
        }
    }
    for (const float r : {0.0f, 1.0f}) {
        float s = 0.0f;
        float t = 0.0f;
        const float d = PointTriSquaredDistance(seg.GetOrigin() + r * dir, tri, &s, &t);
        if (d < best) {
            best = d;
            bestR = r;
            bestS = s;
            bestT = t;
        }
    }
    Store(rOut, bestR);
    Store(sOut, bestS);
    Store(tOut, bestT);
    return std::fabs(best);
}

bool SphereIntersectsTri(const EdgeTri& tri, const BoundingSphere& sphere)
{
    const float r = sphere.GetRadius();
    return PointTriSquaredDistance(sphere.GetCentre(), tri) < r * r;
}

bool IsPointInPolygon(const int count, const Vec2f* const points, const Vec2f& p)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const Vec2f& a = points[i];
        const Vec2f& b = points[j];
        const float left = (p.y - a.y) * (b.x - a.x);
        const float right = (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y && p.y < b.y) {
            if (left > right) {
                inside = !inside;
            }
        } else if (b.y <= p.y && p.y < a.y) {
            if (left < right) {
                inside = !inside;
            }
        }
    }
    return inside;
}

} // namespace Tovu
