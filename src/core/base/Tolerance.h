#pragma once

namespace Tovu
{

// Coordinates, angles and plane terms closer than this are the same.
constexpr float TOLERANCE = 0.00005f;

} // namespace Tovu
