#pragma once

#include <vector>

namespace Tovu
{

// A rectangle of texels, columns left to right - 1 and rows bottom to top - 1, rows counted as a
// texture holds them (its first row at 0). Empty when it holds no texel.
struct TexelBox
{
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    bool IsEmpty() const { return right <= left || top <= bottom; }
};

// The smallest box of the area's texels whose alpha (the fourth byte of each 32-bit pixel, rows
// rowStride bytes apart) is not 0; an empty box when none is. The area must lie inside the pixels.
TexelBox FindInkBox(const std::vector<unsigned char>& pixels, int rowStride, const TexelBox& area);

// The box grown by texels on each side, kept inside the area; an empty box stays empty.
TexelBox GrowInside(const TexelBox& box, int texels, const TexelBox& area);

} // namespace Tovu
