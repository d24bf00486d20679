#pragma once

namespace Tovu
{

// A drawing colour: red, green, blue and alpha, 0 to 1.
class Colour
{
public:
    constexpr Colour() = default;
    constexpr Colour(const float r_, const float g_, const float b_, const float a_)
        : r(r_), g(g_), b(b_), a(a_) {}

    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

} // namespace Tovu
