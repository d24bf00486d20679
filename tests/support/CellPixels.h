#pragma once

#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace TovuTest
{

// A rectangle of the flat screen's cells, columns left to right, rows top to bottom.
struct Cells {
    float left, right, top, bottom;
};

// The play view's Esc button (top left): its face left of its caption.
constexpr Cells ESC_BUTTON_FACE = {0.6f, 1.4f, 0.4f, 0.8f};

// The pixels of a picture (width x height, rows from the bottom) that the cells cover, row by
// row.
inline std::vector<Rgb> PixelsOf(const std::vector<unsigned char>& shot, const int width, const int height,
                                 const Cells& cells)
{
    std::vector<Rgb> pixels;
    for (int row = PixelRow(cells.bottom, height); row <= PixelRow(cells.top, height); ++row) {
        for (int x = PixelColumn(cells.left, width); x <= PixelColumn(cells.right, width); ++x) {
            if (x >= 0 && x < width && row >= 0 && row < height) {
                pixels.push_back(PixelAt(shot, width, x, row));
            }
        }
    }
    return pixels;
}

// The mean colour; black for none.
inline Rgb Average(const std::vector<Rgb>& pixels)
{
    Rgb sum = {0, 0, 0};
    for (const Rgb& p : pixels) {
        sum.r += p.r;
        sum.g += p.g;
        sum.b += p.b;
    }
    const int n = pixels.empty() ? 1 : static_cast<int>(pixels.size());
    return {sum.r / n, sum.g / n, sum.b / n};
}

// The middle value of each channel: the colour that covers most of the pixels, whatever a few
// passing over them (a floating bubble) show; black for none.
inline Rgb Typical(const std::vector<Rgb>& pixels)
{
    if (pixels.empty()) {
        return {0, 0, 0};
    }
    std::vector<int> channel[3];
    for (const Rgb& p : pixels) {
        channel[0].push_back(p.r);
        channel[1].push_back(p.g);
        channel[2].push_back(p.b);
    }
    int middle[3] = {};
    for (int i = 0; i < 3; ++i) {
        std::nth_element(channel[i].begin(), channel[i].begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2),
                         channel[i].end());
        middle[i] = channel[i][pixels.size() / 2];
    }
    return {middle[0], middle[1], middle[2]};
}

} // namespace TovuTest
