#pragma once

namespace Tovu
{

// A rectangle of window pixels, row 0 at the bottom, as OpenGL's viewport and scissor take it.
struct ViewportRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ViewportRect& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

} // namespace Tovu
