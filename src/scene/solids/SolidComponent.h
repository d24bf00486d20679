#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/maths/Orientation.h"
#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"

#include <string>

namespace Tovu
{

class BoundingBox;
class CollisionVolume;
class Frustum;
class LineSeg;
class Matrix;
class Vec3f;

// Receives the world position of each visibility point met by GetVisibilityPoints.
class PointCollector
{
public:
    virtual ~PointCollector() = default;
    // One visibility point, in world space.
    virtual void AddPoint(const Vec3f& point) = 0;
};

// One node of a scene tree: a composite of placed children or a leaf. Spheres and collision
// volumes are caches, valid after CalcBoundingSphere and CalcCollisionVolume ran with the
// matrix of the tree's current placement. Every matrix argument is the accumulated transform
// from the root down to this component, its own orientation included.
class SolidComponent : public Shareable
{
public:
    ~SolidComponent() override = default;

    // A new, independent copy of the tree below (leaf meshes stay shared).
    virtual RCPtr<SolidComponent> Clone() const = 0;
    // Draws with the renderer's current matrix.
    virtual void Draw() const = 0;
    // Draws unless culled by the frustum; the number of polygons drawn.
    virtual int DrawIfVisible(const Frustum& frustum) const = 0;
    // Loads the component from its file; false (reported) when it fails.
    virtual bool Load(const std::string& fileName) = 0;
    virtual int GetPolygonCount() const = 0;
    // Once per frame on a room's scene.
    virtual void Update();
    // Rebuilds the collision geometry under the matrix.
    virtual void CalcCollisionVolume(const Matrix& m);
    // Merges into out the collision geometry that lies within the region.
    virtual void CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const;
    // Moves transformed points (visibility points) to the matrix.
    virtual void ApplyTransform(const Matrix& m);
    // Recomputes the bounding sphere in the space of the matrix.
    virtual void CalcBoundingSphere(const Matrix& m);
    virtual BoundingSphere* GetBoundingSphere();
    // Debug traversal hook; draws nothing.
    virtual void DrawBoundingSpheres() const;
    virtual bool IntersectsCapsule(const LineSeg& seg, float radius) const;
    // Feeds the world position of every visibility point below to the collector.
    virtual void GetVisibilityPoints(PointCollector* collector) const;
    virtual bool IntersectsBox(const BoundingBox& box) const;

    std::string GetName() const { return m_name; }
    // The placement in the parent's space; owners read and write it in place.
    Orientation& GetOrientation() { return m_orientation; }
    const Orientation& GetOrientation() const { return m_orientation; }
    const BoundingSphere& GetSphere() const { return m_sphere; }

protected:
    SolidComponent() = default;
    SolidComponent(const SolidComponent& other) = default;

    Orientation m_orientation;
    BoundingSphere m_sphere;
    std::string m_name;
};

} // namespace Tovu
