#pragma once

#include <cstdint>

namespace Tovu
{

// Three-float vector: positions, directions and normals.
class Vec3f
{
public:
    constexpr Vec3f() = default;
    constexpr Vec3f(const float x_, const float y_, const float z_) : x(x_), y(y_), z(z_) {}

    Vec3f& operator+=(const Vec3f& o);
    Vec3f& operator*=(float scale);
    Vec3f operator+(const Vec3f& o) const;
    Vec3f operator-(const Vec3f& o) const;

    float Length() const;
    float SquaredLength() const;
    float DotProduct(const Vec3f& o) const;

    // Scales to unit length; a zero vector is left as it is, reported on the console, and false.
    bool Normalize();

    // Every component within the geometric tolerance (0.00005).
    bool operator==(const Vec3f& o) const;
    bool operator!=(const Vec3f& o) const { return !(*this == o); }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

Vec3f operator*(float scale, const Vec3f& v);
void CrossProduct(const Vec3f& a, const Vec3f& b, Vec3f* out);
// Scales to unit length; a zero vector is left as it is, silently.
void Normalize(Vec3f* v);
// Unit normal of (p0 - p1) x (p1 - p2); the zero vector for a triangle of no area.
void GetTriangleNormal(const Vec3f& p0, const Vec3f& p1, const Vec3f& p2, Vec3f* out);
// The cell of v on the 0.00005 grid: values in one cell differ by less than the tolerance.
// Every NaN shares one cell above all others, so orders built on cells are strict weak orders.
int64_t ToleranceCell(float v);

inline constexpr Vec3f VEC3F_ZERO(0.0f, 0.0f, 0.0f);
inline constexpr Vec3f VEC3F_X(1.0f, 0.0f, 0.0f);
inline constexpr Vec3f VEC3F_Y(0.0f, 1.0f, 0.0f);
inline constexpr Vec3f VEC3F_Z(0.0f, 0.0f, 1.0f);

} // namespace Tovu
