/*
 * Component-wise vector arithmetic, with lengths and normals built on the dot and cross products.
 * Equality and ToleranceCell both work at the scale of TOLERANCE, but differently: equality
 * measures the distance between two values, while ToleranceCell snaps one value to a fixed grid.
 */
#include "core/maths/Vec3f.h"

#include "core/base/ReportError.h"
#include "core/base/Tolerance.h"

#include <cmath>

namespace Tovu
{

int64_t ToleranceCell(const float v)
{
    // Huge values share the end cells, which keeps the conversion defined.
    constexpr double LIMIT = 4.0e18;
    // NaN fails both limit tests below and would reach the integer conversion, which is undefined
    // for it.
    if (std::isnan(v)) {
        return INT64_MAX;
    }
    // Adding 0.5 before the floor rounds to the nearest cell: 0.00012 / 0.00005 = 2.4, plus 0.5 is
    // 2.9, giving cell 2; -0.00012 gives -2.
    const double cell = std::floor(static_cast<double>(v) / TOLERANCE + 0.5);
    if (cell > LIMIT) {
        return static_cast<int64_t>(LIMIT);
    }
    if (cell < -LIMIT) {
        return -static_cast<int64_t>(LIMIT);
    }
    return static_cast<int64_t>(cell);
}

Vec3f& Vec3f::operator+=(const Vec3f& o)
{
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

Vec3f& Vec3f::operator*=(const float scale)
{
    x *= scale;
    y *= scale;
    z *= scale;
    return *this;
}

Vec3f Vec3f::operator+(const Vec3f& o) const
{
    return Vec3f(x + o.x, y + o.y, z + o.z);
}

Vec3f Vec3f::operator-(const Vec3f& o) const
{
    return Vec3f(x - o.x, y - o.y, z - o.z);
}

float Vec3f::Length() const
{
    return std::sqrt(SquaredLength());
}

float Vec3f::SquaredLength() const
{
    return x * x + y * y + z * z;
}

float Vec3f::DotProduct(const Vec3f& o) const
{
    return x * o.x + y * o.y + z * o.z;
}

bool Vec3f::Normalize()
{
    if (Length() == 0.0f) {
        ReportError("Normalize: can't normalize zero length vector!");
        return false;
    }
    // The qualified name is needed because the member Normalize hides the free function.
    Tovu::Normalize(this);
    return true;
}

bool Vec3f::operator==(const Vec3f& o) const
{
    // This is not transitive: x values 0, 0.00004 and 0.00008 match their neighbours, but the
    // first and last differ. Use ToleranceCell for sorting or keys.
    return std::fabs(x - o.x) < TOLERANCE && std::fabs(y - o.y) < TOLERANCE && std::fabs(z - o.z) < TOLERANCE;
}

Vec3f operator*(const float scale, const Vec3f& v)
{
    return Vec3f(scale * v.x, scale * v.y, scale * v.z);
}

// The result is built as a temporary before it is stored, so out may point at a or b.
void CrossProduct(const Vec3f& a, const Vec3f& b, Vec3f* const out)
{
    *out = Vec3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

void Normalize(Vec3f* const v)
{
    const float length = v->Length();
    if (length == 0.0f) {
        return;
    }
    v->x /= length;
    v->y /= length;
    v->z /= length;
}

void GetTriangleNormal(const Vec3f& p0, const Vec3f& p1, const Vec3f& p2, Vec3f* const out)
{
    // The order of the points sets the side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and swapping
    // two points flips it.
    CrossProduct(p0 - p1, p1 - p2, out);
    Normalize(out);
}

} // namespace Tovu
