/*
 * Stores, compares and merges spheres, working with squared distances where it can to spare a
 * square root. Load and Save use the same order of values, centre then radius, and must change
 * together. The += operator filters out spheres of radius 0 before MergeSpheres, which has no such
 * check and would treat them as points to enclose.
 */
#include "core/maths/BoundingSphere.h"

#include "core/files/File.h"
#include "core/maths/Orientation.h"

#include <cmath>

namespace Tovu
{

bool BoundingSphere::Load(File* const file)
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    const float most = Orientation::MAX_COORDINATE;
    if (!file->GetFloat(&x, -most, most) || !file->GetFloat(&y, -most, most) || !file->GetFloat(&z, -most, most)) {
        file->ReportError("Failed to load bounding sphere centre");
        return false;
    }
    float r = 0.0f;
    if (!file->GetFloat(&r, -most, most)) {
        file->ReportError("Failed to load bounding sphere radius");
        return false;
    }
    m_centre = Vec3f(x, y, z);
    m_radius = r;
    return true;
}

bool BoundingSphere::Save(File* const file) const
{
    file->WriteComment("// Sphere x, y, z, r");
    file->WriteFloat(m_centre.x);
    file->WriteFloat(m_centre.y);
    file->WriteFloat(m_centre.z);
    file->WriteFloat(m_radius);
    return true;
}

bool BoundingSphere::Intersects(const BoundingSphere& other) const
{
    if (std::fabs(m_radius) < 0.00005f || std::fabs(other.m_radius) < 0.00005f) {
        return false;
    }
    const float reach = m_radius + other.m_radius;
    return reach * reach > (m_centre - other.m_centre).SquaredLength();
}

// Touching counts here, because the comparison includes equality, whereas Intersects needs a real
// overlap.
bool BoundingSphere::IntersectsLineSeg(const LineSeg& seg, float /*capsuleRadius*/) const
{
    // The capsule radius is not applied: callers are tuned on the bare segment.
    return PointSegSquaredDistance(m_centre, seg) <= m_radius * m_radius;
}

BoundingSphere& BoundingSphere::operator+=(const BoundingSphere& other)
{
    // A radius of 0 is no sphere, on either side: it must not drag the union out to its centre.
    if (other.m_radius == 0.0f) {
        return *this;
    }
    *this = (m_radius == 0.0f) ? other : MergeSpheres(*this, other);
    return *this;
}

bool BoundingSphere::operator==(const BoundingSphere& other) const
{
    return m_centre == other.m_centre && m_radius == other.m_radius;
}

BoundingSphere MergeSpheres(const BoundingSphere& s1, const BoundingSphere& s2)
{
    const Vec3f d = s2.GetCentre() - s1.GetCentre();
    const float q = d.SquaredLength();
    const float e = s2.GetRadius() - s1.GetRadius();
    // The centres are no further apart than the radii differ, so the larger sphere holds the
    // other. Radii 5 and 1 with centres 3 apart give 16 >= 9, and s1 is returned.
    if (e * e >= q) {
        return e >= 0.0f ? s2 : s1;
    }
    const float dist = std::sqrt(q);
    Vec3f centre = s1.GetCentre();
    if (dist > 0.000001f) {
        // Moves from s1 towards s2 to the middle of the combined span. Radii 1 and 3 with centres
        // 6 apart give a factor of 8 / 12, so the centre lies 4 from s1 and the radius is 5.
        centre += ((dist + e) / (2.0f * dist)) * d;
    }
    return BoundingSphere(centre, (dist + s1.GetRadius() + s2.GetRadius()) * 0.5f);
}

} // namespace Tovu
