#pragma once

#include "core/Vec3f.h"

#include <utility>

namespace TovuTest
{

// The window pixel (column, row from the bottom) at which a world point of the current room
// lies, seen by player 0's play camera from where it is this frame; (0, 0) without the camera.
std::pair<int, int> PixelInPlayView(const Tovu::Vec3f& point);

} // namespace TovuTest
