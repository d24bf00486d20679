#include "core/maths/Angle.h"

#include <algorithm>
#include <cmath>

namespace Tovu
{

namespace
{

// The constants of the stored angle conversions, in single precision.
constexpr float ONE_OVER_180 = 0.0055555557f;
constexpr float CONVERSION_PI = 3.14159265359f;

// The angle brought into [0, 360); a value that is not finite gives 0.
float ToTurn(const float degrees)
{
    float a = WrapAngle(degrees);
    if (a < 0.0f) {
        a += 360.0f;
    }
    // A tiny negative angle plus 360 rounds to 360 itself.
    return a >= 360.0f ? 0.0f : a;
}

} // namespace

float DegToRad(const float degrees)
{
    return degrees * ONE_OVER_180 * CONVERSION_PI;
}

float RadToDeg(const float radians)
{
    return radians * 180.0f / CONVERSION_PI;
}

float WrapAngle(const float degrees)
{
    // fmod is exact and returns for every float; an integer cast of a huge angle would not.
    if (!std::isfinite(degrees)) {
        return 0.0f;
    }
    return std::fmod(degrees, 360.0f);
}

float AngleDifference(const float a, const float b)
{
    if (!std::isfinite(a) || !std::isfinite(b)) {
        return 0.0f;
    }
    const float d = ToTurn(b) - ToTurn(a);
    if (d > 180.0f) {
        return d - 360.0f;
    }
    if (d >= -180.0f) {
        return d;
    }
    return d + 360.0f;
}

float GetXzAngle(const float x1, const float z1, const float x2, const float z2)
{
    return std::atan2(x1 - x2, z1 - z2);
}

float RoundToMultiple(const float x, const float step)
{
    const float half = step * 0.5f;
    if (x >= 0.0f) {
        return step * std::trunc((x + half) / step);
    }
    return step * std::trunc((x - half) / step);
}

bool GetRotationOffset(const float cx, const float cz, const float x, const float z, const float degrees,
                       float* const dx, float* const dz)
{
    const float h = std::sqrt((cx - x) * (cx - x) + (cz - z) * (cz - z));
    if (h < 0.00005f) {
        *dx = 0.0f;
        *dz = 0.0f;
        return true;
    }
    // Rounding can push the ratio just outside asin's domain.
    const float ratio = std::clamp((z - cz) / h, -1.0f, 1.0f);
    float bearing = RadToDeg(std::asin(ratio)) + 90.0f;
    if (x > cx) {
        bearing = 360.0f - bearing;
    }
    const float theta = DegToRad(bearing - 180.0f + degrees);
    *dx = cx + h * std::sin(theta) - x;
    *dz = cz + h * std::cos(theta) - z;
    return true;
}

} // namespace Tovu
