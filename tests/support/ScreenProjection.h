#pragma once

#include "core/maths/Vec3f.h"

#include <utility>

namespace TovuTest
{

// The window pixel (column, row from the bottom) at which a world point lies when seen from eye
// looking at a point (up +y), through the renderer's current projection, in a window of the size.
std::pair<int, int> PixelOf(const Tovu::Vec3f& point, const Tovu::Vec3f& eye, const Tovu::Vec3f& at, int width,
                            int height);

} // namespace TovuTest
