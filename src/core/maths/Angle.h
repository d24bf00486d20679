#pragma once

namespace Tovu
{

inline constexpr float PI = 3.14159265358979f;
inline constexpr float TWO_PI = 2.0f * PI;
inline constexpr float HALF_PI = 0.5f * PI;
inline constexpr float ONE_OVER_TWO_PI = 1.0f / TWO_PI;
inline constexpr float PI_OVER_180 = PI / 180.0f;
inline constexpr float ONE_EIGHTY_OVER_PI = 180.0f / PI;

float DegToRad(float degrees);
float RadToDeg(float radians);

// The angle brought into (-360, 360) keeping its sign: 370 -> 10, -450 -> -90, 720 -> 0.
// A value that is not finite gives 0.
float WrapAngle(float degrees);

// Signed turn from a to b in [-180, 180] degrees; 0 when either angle is not finite.
float AngleDifference(float a, float b);

// Direction from the second point to the first in radians: 0 along +z, positive towards +x.
float GetXzAngle(float x1, float z1, float x2, float z2);

// x rounded to the nearest multiple of step, halves away from zero.
float RoundToMultiple(float x, float step);

// (dx, dz) that takes the point (x, z) to where it lies after turning by degrees about
// (cx, cz) in the x-z plane; a positive angle turns +z towards +x. Always true.
bool GetRotationOffset(float cx, float cz, float x, float z, float degrees, float* dx, float* dz);

} // namespace Tovu
