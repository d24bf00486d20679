#pragma once

#include "core/maths/BoundingSphere.h"

namespace Tovu
{

// Axis-aligned box. The default is the empty box (1000, -1000, 1000, -1000, 1000, -1000):
// every min above every max, so the first point added sets both bounds of each axis.
class BoundingBox
{
public:
    BoundingBox() = default;
    BoundingBox(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax);

    float GetXMin() const { return m_xMin; }
    float GetXMax() const { return m_xMax; }
    float GetYMin() const { return m_yMin; }
    float GetYMax() const { return m_yMax; }
    float GetZMin() const { return m_zMin; }
    float GetZMax() const { return m_zMax; }

    void AddPoint(float x, float y, float z);
    // The smaller min and the larger max of each bound.
    void AddBox(const BoundingBox& other);
    // Overlap by more than the tolerance on every axis; touching boxes do not intersect.
    bool Intersects(const BoundingBox& other) const;
    // Intersects with the box round the sphere.
    bool IntersectsSphere(const BoundingSphere& sphere) const;
    // Whether the straight line from one point to the other passes through the box (an end
    // inside counts); an empty box meets no line.
    bool IntersectsSegment(const Vec3f& from, const Vec3f& to) const;
    void SetFromSphere(const BoundingSphere& sphere);
    // Centre at the mid-point, radius out to the minimum corner.
    BoundingSphere GetBoundingSphere() const;
    void Translate(float dx, float dy, float dz);

private:
    float m_xMin = 1000.0f;
    float m_xMax = -1000.0f;
    float m_yMin = 1000.0f;
    float m_yMax = -1000.0f;
    float m_zMin = 1000.0f;
    float m_zMax = -1000.0f;
};

} // namespace Tovu
