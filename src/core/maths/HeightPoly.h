#pragma once

#include "core/maths/CollisionTri.h"
#include "core/maths/Vec2f.h"

namespace Tovu
{

// A floor triangle with its x-z bounds and its vertices as x-z points (z in Vec2f's y).
class HeightPoly : public CollisionTri
{
public:
    // Copies the triangle; bounds and points are made by Build.
    explicit HeightPoly(const CollisionTri& tri);

    void Build();
    // The plane's height at (x, z).
    float GetHeight(float x, float z) const;
    bool IsInBounds(float x, float z) const;
    bool IsPointInside(float x, float z) const;
    // Overlap by more than the tolerance with the rectangle in x and z.
    bool OverlapsRect(float xMin, float xMax, float zMin, float zMax) const;

    float GetXMin() const { return m_xMin; }
    float GetZMin() const { return m_zMin; }
    float GetXMax() const { return m_xMax; }
    float GetZMax() const { return m_zMax; }
    int GetNumPoints() const { return m_numPoints; }

private:
    float m_xMin = 0.0f;
    float m_zMin = 0.0f;
    float m_xMax = 0.0f;
    float m_zMax = 0.0f;
    Vec2f m_points[3];
    int m_numPoints = 0;
};

} // namespace Tovu
