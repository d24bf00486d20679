#pragma once

#include <cmath>

namespace TovuTest
{

// Where the flat screen's cells land in a window under the engine's view (45 degrees, aspect
// 1.5) at the depth of 2-D drawing, -5.
inline float HalfScreenHeight() { return 5.0f * std::tan(22.5f * 3.14159265f / 180.0f); }

// The pixel column of cell column x.
inline int PixelColumn(float cellX, int width)
{
    const float halfWidth = HalfScreenHeight() * 1.5f;
    return static_cast<int>((cellX * 0.25f - 3.1f + halfWidth) / (2.0f * halfWidth) * static_cast<float>(width));
}

// The pixel row, counted from the bottom, of a quad edge at cell row r.
inline int PixelRow(float r, int height)
{
    const float halfHeight = HalfScreenHeight();
    return static_cast<int>((1.8f - (r - 1.0f) * 0.25f + halfHeight) / (2.0f * halfHeight) * static_cast<float>(height));
}

// The window pixel (from the top) the GUI's mouse test maps to the cell (column, row).
inline int MouseX(float column, int width) { return static_cast<int>(static_cast<float>(width) * (column - 0.5f) / 24.0f); }
inline int MouseY(float row, int height) { return static_cast<int>(static_cast<float>(height) * (row - 0.1f) / 16.0f); }

} // namespace TovuTest
