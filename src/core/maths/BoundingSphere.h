#pragma once

#include "core/maths/LineSeg.h"
#include "core/maths/Vec3f.h"

namespace Tovu
{

class File;

// A centre and a radius. A radius of 0 means no sphere: merging with it changes nothing and
// the frustum counts it as visible.
class BoundingSphere
{
public:
    BoundingSphere() = default;
    BoundingSphere(const Vec3f& centre, const float radius) : m_centre(centre), m_radius(radius) {}

    const Vec3f& GetCentre() const { return m_centre; }
    void SetCentre(const Vec3f& c) { m_centre = c; }
    float GetRadius() const { return m_radius; }
    void SetRadius(const float r) { m_radius = r; }

    // Centre x, y, z and radius; false with the sphere unchanged when a value is missing or
    // beyond Orientation::MAX_COORDINATE either way.
    bool Load(File* file);
    bool Save(File* file) const;

    // Overlap by more than touching; a sphere of radius below 0.00005 intersects nothing.
    bool Intersects(const BoundingSphere& other) const;
    // The bare segment against the sphere.
    bool IntersectsLineSeg(const LineSeg& seg, float capsuleRadius) const;

    // The union; a sphere of radius exactly 0 on either side is ignored.
    BoundingSphere& operator+=(const BoundingSphere& other);
    // Centres within the tolerance, radii exactly equal.
    bool operator==(const BoundingSphere& other) const;

private:
    Vec3f m_centre;
    float m_radius = 0.0f;
};


// The smallest sphere round both (one of them when it holds the other).
BoundingSphere MergeSpheres(const BoundingSphere& s1, const BoundingSphere& s2);

} // namespace Tovu
