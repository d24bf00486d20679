#pragma once

#include <cstddef>
#include <vector>

namespace TovuTest
{

struct Rgb {
    int r, g, b;
};

// One pixel of a TovuGL::GetScreenshot picture (3 bytes a pixel, rows from the bottom up).
inline Rgb PixelAt(const std::vector<unsigned char>& shot, int width, int x, int row)
{
    const unsigned char* p = shot.data() + (static_cast<std::size_t>(row) * width + x) * 3;
    return {p[0], p[1], p[2]};
}

// The face of the shipped button picture ("gui-button-3.bmp"), warm everywhere.
inline bool IsButtonFace(const Rgb& p) { return p.r > 200 && p.g > 140 && p.b < p.r; }

} // namespace TovuTest
