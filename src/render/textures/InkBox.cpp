/*
 * Scans the alpha bytes of part of a picture for the box that encloses what shows, and widens such
 * a box without leaving its area. Right and top edges are exclusive throughout, hence the + 1 on a
 * found texel.
 */
#include "render/textures/InkBox.h"

#include <algorithm>

namespace Tovu
{

TexelBox FindInkBox(const std::vector<unsigned char>& pixels, const int rowStride, const TexelBox& area)
{
    // Starts inside out, so the first texel found sets all four edges; without one the box stays
    // empty.
    TexelBox ink{area.right, area.top, area.left, area.bottom};
    for (int row = area.bottom; row < area.top; ++row) {
        const unsigned char* alpha = pixels.data() + size_t(row) * rowStride + 3;
        for (int column = area.left; column < area.right; ++column) {
            if (alpha[size_t(column) * 4] != 0) {
                ink.left = std::min(ink.left, column);
                ink.right = std::max(ink.right, column + 1);
                ink.bottom = std::min(ink.bottom, row);
                ink.top = std::max(ink.top, row + 1);
            }
        }
    }
    return ink.IsEmpty() ? TexelBox{} : ink;
}

TexelBox GrowInside(const TexelBox& box, const int texels, const TexelBox& area)
{
    // Growing an empty box could give it texels, and a blank area would then count as showing
    // something.
    if (box.IsEmpty()) {
        return box;
    }
    return {std::max(area.left, box.left - texels), std::max(area.bottom, box.bottom - texels),
            std::min(area.right, box.right + texels), std::min(area.top, box.top + texels)};
}

} // namespace Tovu
