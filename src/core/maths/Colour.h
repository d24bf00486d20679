#pragma once

namespace Tovu
{

class File;

// A drawing colour: red, green, blue and alpha, 0 to 1.
class Colour
{
public:
    constexpr Colour() = default;
    constexpr Colour(const float r_, const float g_, const float b_, const float a_)
        : r(r_), g(g_), b(b_), a(a_) {}

    // Red, green, blue and alpha, one float each; false without a message at the first value
    // missing.
    bool Load(File* file);

    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// from + (to - from) t per component, t not clamped.
Colour Interpolate(const Colour& from, const Colour& to, float t);

} // namespace Tovu
