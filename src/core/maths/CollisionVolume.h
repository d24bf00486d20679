#pragma once

#include "core/maths/BoundingBox.h"
#include "core/maths/BoundingSphere.h"
#include "core/maths/CollisionTri.h"
#include "core/maths/HeightPoly.h"
#include "core/maths/LineSeg.h"

#include <vector>

namespace Tovu
{

// The floors (height polygons) and walls of a solid with the box round them. Answers the
// ground height below a point and the walls that a moving sphere hits. Pointers it returns
// stay valid until the volume is next changed.
class CollisionVolume
{
public:
    CollisionVolume() = default;

    // Empty lists, empty box.
    void Clear();
    // A floor becomes a height polygon, anything else a wall; a triangle of no area is skipped.
    void AddTri(const CollisionTri& tri);
    // Appends copies of the other's polygons and walls and grows the box round it.
    void Merge(const CollisionVolume& other);
    // The same for the other's height polygons only.
    void MergeHeightPolys(const CollisionVolume& other);

    // The highest floor under (x, z) whose height lies in [yMin, yMax]; null when none.
    const HeightPoly* GetHeightPolyInRange(float x, float yMax, float yMin, float z) const;
    // GetHeightPolyInRange down to -1000.
    const HeightPoly* GetHeightPoly(float x, float yMax, float z) const;
    // The greatest height of the floors round (x, z), from -1000; false with y untouched when
    // no floor holds the point.
    bool GetMaxHeight(float x, float z, float* y) const;
    // Appends the floors that overlap the x-z rectangle and whose heights meet [yMin, yMax].
    // Note the order: yMax before yMin.
    void GetHeightPolysInBox(float xMin, float xMax, float yMax, float yMin, float zMin, float zMax,
                             std::vector<const HeightPoly*>* list) const;

    // Both spheres lie wholly beyond one face of the box.
    bool IsSweepOutsideBox(const BoundingSphere& from, const BoundingSphere& to) const;
    // The first wall, in list order, that the moving sphere hits; null when none.
    const CollisionTri* GetFirstWallHit(const BoundingSphere& from, const BoundingSphere& to) const;
    // Appends every wall hit in list order; whether out is then non-empty (false and out
    // untouched when the sweep misses the box).
    bool GetAllWallHits(const BoundingSphere& from, const BoundingSphere& to, std::vector<CollisionTri>* out) const;
    bool HitsWall(const BoundingSphere& from, const BoundingSphere& to) const;
    bool IntersectsSweptSphere(const Vec3f& p, const Vec3f& q, float radius) const;
    bool IntersectsCapsule(const LineSeg& seg, float radius) const;

    const std::vector<HeightPoly>& GetHeightPolys() const { return m_heightPolys; }
    const std::vector<CollisionTri>& GetWalls() const { return m_walls; }
    const BoundingBox& GetBoundingBox() const { return m_box; }

private:
    std::vector<HeightPoly> m_heightPolys;
    std::vector<CollisionTri> m_walls;
    BoundingBox m_box;
};

} // namespace Tovu
