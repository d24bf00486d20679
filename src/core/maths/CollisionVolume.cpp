/*
 * Sorts collision triangles into floors and walls and answers height and sweep queries on them.
 * AddTri decides the list once, and the queries rely on that split: the height queries search only
 * floors, the sweeps only walls. One box encloses both lists and lets a sweep that passes well
 * clear skip the walls altogether. Floor and wall pointers returned by queries refer to the stored
 * elements, so use them only until the volume next changes.
 */
#include "core/maths/CollisionVolume.h"

#include <algorithm>

namespace Tovu
{

namespace
{

// The lowest floor height ever answered: floors at or below it are never found.
constexpr float NO_FLOOR = -1000.0f;

} // namespace

void CollisionVolume::Clear()
{
    m_heightPolys.clear();
    m_walls.clear();
    m_box = BoundingBox();
}

void CollisionVolume::AddTri(const CollisionTri& tri)
{
    // A triangle of no area has no plane to stand on or push out along.
    if (tri.IsDegenerate()) {
        return;
    }
    // A floor's normal leans less than about 45.6 degrees from straight up. Everything else, steep
    // slopes and downward-facing triangles included, goes to the walls.
    if (tri.IsFloor()) {
        m_heightPolys.emplace_back(tri);
        m_heightPolys.back().Build();
    } else {
        m_walls.push_back(tri);
    }
    for (int i = 0; i < 3; ++i) {
        const Vec3f& v = tri.GetVertex(i);
        m_box.AddPoint(v.x, v.y, v.z);
    }
}

void CollisionVolume::Merge(const CollisionVolume& other)
{
    // The other volume must not be this one: a container may not insert a range of its own
    // elements.
    m_heightPolys.insert(m_heightPolys.end(), other.m_heightPolys.begin(), other.m_heightPolys.end());
    m_walls.insert(m_walls.end(), other.m_walls.begin(), other.m_walls.end());
    m_box.AddBox(other.m_box);
}

void CollisionVolume::MergeHeightPolys(const CollisionVolume& other)
{
    m_heightPolys.insert(m_heightPolys.end(), other.m_heightPolys.begin(), other.m_heightPolys.end());
    // Takes the other's whole box, walls included. A box larger than needed costs extra wall tests
    // but cannot hide a hit.
    m_box.AddBox(other.m_box);
}

const HeightPoly* CollisionVolume::GetHeightPolyInRange(const float x, const float yMax, const float yMin,
                                                        const float z) const
{
    float best = NO_FLOOR;
    const HeightPoly* result = nullptr;
    for (const HeightPoly& poly : m_heightPolys) {
        if (!poly.IsPointInside(x, z)) {
            continue;
        }
        const float h = poly.GetHeight(x, z);
        // Keeps the highest floor within the range, both limits included: with floors at 0, 3 and
        // 8 and a range of -1 to 5, the one at 3 wins. At equal heights the floor stored first
        // stays.
        if (h > best && h <= yMax && h >= yMin) {
            result = &poly;
            best = h;
        }
    }
    return result;
}

const HeightPoly* CollisionVolume::GetHeightPoly(const float x, const float yMax, const float z) const
{
    return GetHeightPolyInRange(x, yMax, NO_FLOOR, z);
}

bool CollisionVolume::GetMaxHeight(const float x, const float z, float* const y) const
{
    float best = NO_FLOOR;
    bool found = false;
    for (const HeightPoly& poly : m_heightPolys) {
        if (poly.IsPointInside(x, z)) {
            // Tracked apart from the height, so a point over a floor below NO_FLOOR still returns
            // true, with NO_FLOOR as its height. With no floor at all, *y is left untouched.
            found = true;
            best = std::max(best, poly.GetHeight(x, z));
        }
    }
    if (found) {
        *y = best;
    }
    return found;
}

void CollisionVolume::GetHeightPolysInBox(const float xMin, const float xMax, const float yMax, const float yMin,
                                          const float zMin, const float zMax,
                                          std::vector<const HeightPoly*>* const list) const
{
    for (const HeightPoly& poly : m_heightPolys) {
        if (!poly.OverlapsRect(xMin, xMax, zMin, zMax)) {
            continue;
        }
        const float y0 = poly.GetVertex(0).y;
        const float y1 = poly.GetVertex(1).y;
        const float y2 = poly.GetVertex(2).y;
        // Compares the triangle's full height span, not its height inside the rectangle, so a
        // sloping floor may be listed though the part over the rectangle is out of range. Results
        // are added to whatever the list already holds.
        if (std::min({y0, y1, y2}) > yMax || std::max({y0, y1, y2}) < yMin) {
            continue;
        }
        list->push_back(&poly);
    }
}

bool CollisionVolume::IsSweepOutsideBox(const BoundingSphere& from, const BoundingSphere& to) const
{
    const Vec3f& f = from.GetCentre();
    const Vec3f& t = to.GetCentre();
    const float fr = from.GetRadius();
    const float tr = to.GetRadius();
    const float fc[3] = {f.x, f.y, f.z};
    const float tc[3] = {t.x, t.y, t.z};
    const float mins[3] = {m_box.GetXMin(), m_box.GetYMin(), m_box.GetZMin()};
    const float maxs[3] = {m_box.GetXMax(), m_box.GetYMax(), m_box.GetZMax()};
    for (int axis = 0; axis < 3; ++axis) {
        // Both ends must lie beyond the same face. With a min of 0 and radius 1, centres at -3 and
        // -2 reach only -2 and -1, so the sweep is outside. Ends beyond different faces may cross
        // the box and are kept, so false does not promise a hit.
        if (fc[axis] + fr < mins[axis] && tc[axis] + tr < mins[axis]) {
            return true;
        }
        if (fc[axis] - fr > maxs[axis] && tc[axis] - tr > maxs[axis]) {
            return true;
        }
    }
    return false;
}

const CollisionTri* CollisionVolume::GetFirstWallHit(const BoundingSphere& from, const BoundingSphere& to) const
{
    if (IsSweepOutsideBox(from, to)) {
        return nullptr;
    }
    for (const CollisionTri& wall : m_walls) {
        if (wall.IntersectsMovingSphere(from, to)) {
            // The first in storage order, which need not be the first one met along the path.
            return &wall;
        }
    }
    return nullptr;
}

// Copies the walls, so the results stay usable after the volume changes. The return value looks at
// the whole list, so pass an empty one to learn about this sweep alone.
bool CollisionVolume::GetAllWallHits(const BoundingSphere& from, const BoundingSphere& to,
                                     std::vector<CollisionTri>* const out) const
{
    if (IsSweepOutsideBox(from, to)) {
        return false;
    }
    for (const CollisionTri& wall : m_walls) {
        if (wall.IntersectsMovingSphere(from, to)) {
            out->push_back(wall);
        }
    }
    return !out->empty();
}

bool CollisionVolume::HitsWall(const BoundingSphere& from, const BoundingSphere& to) const
{
    if (IsSweepOutsideBox(from, to)) {
        return false;
    }
    for (const CollisionTri& wall : m_walls) {
        if (wall.IsWall() && wall.IntersectsMovingSphere(from, to)) {
            return true;
        }
    }
    return false;
}

// Direction matters, because walls are hit only from the front: swapping p and q can change the
// answer.
bool CollisionVolume::IntersectsSweptSphere(const Vec3f& p, const Vec3f& q, const float radius) const
{
    return GetFirstWallHit(BoundingSphere(p, radius), BoundingSphere(q, radius)) != nullptr;
}

bool CollisionVolume::IntersectsCapsule(const LineSeg& seg, const float radius) const
{
    // The segment is swept from its origin to its end, so its direction matters in the same way.
    return IntersectsSweptSphere(seg.GetOrigin(), seg.GetEnd(), radius);
}

} // namespace Tovu
