#pragma once

namespace Tovu
{

// Two-float vector and 2-D point; the collision code keeps x-z points in it (z in y).
class Vec2f
{
public:
    constexpr Vec2f() = default;
    constexpr Vec2f(const float x_, const float y_) : x(x_), y(y_) {}

    // Scales to unit length; false and unchanged for a zero vector.
    bool Normalize();

    float x = 0.0f;
    float y = 0.0f;
};

float DotProduct(const Vec2f& a, const Vec2f& b);

inline constexpr Vec2f VEC2F_ZERO(0.0f, 0.0f);
inline constexpr Vec2f VEC2F_X(1.0f, 0.0f);
inline constexpr Vec2f VEC2F_Y(0.0f, 1.0f);

} // namespace Tovu
