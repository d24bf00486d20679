#include "render/textures/InkBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;

namespace
{

// An 8 x 6 texture of 32-bit pixels whose rows are padded to 36 bytes, every alpha 0 but the
// texels given as (column, row); the colour bytes are lit everywhere, which is no ink.
constexpr int STRIDE = 36;
std::vector<unsigned char> Texels(const std::vector<std::pair<int, int>>& inked)
{
    std::vector<unsigned char> pixels(size_t(STRIDE) * 6, 0);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = i % 4 == 3 ? 0 : 255;
    }
    for (const auto& [column, row] : inked) {
        pixels[size_t(row) * STRIDE + size_t(column) * 4 + 3] = 1;
    }
    return pixels;
}

std::string Show(const TexelBox& b)
{
    return std::to_string(b.left) + "," + std::to_string(b.bottom) + " to " + std::to_string(b.right) + "," +
           std::to_string(b.top);
}

// Every texel of the whole texture.
std::vector<std::pair<int, int>> Full()
{
    std::vector<std::pair<int, int>> all;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 8; ++column) {
            all.emplace_back(column, row);
        }
    }
    return all;
}

// A 4 x 4 cell of the texture, columns 2 to 5 and rows 1 to 4, whose neighbours' ink around it
// must not count.
TEST(InkBox, IsTheSmallestBoxOfTheCellsTexelsWithAlpha)
{
    const TexelBox cell{2, 1, 6, 5};
    const struct
    {
        const char* name;
        std::vector<std::pair<int, int>> inked;
        TexelBox ink;
    } cases[] = {
        {"empty", {}, {}},
        {"full", Full(), {2, 1, 6, 5}},
        {"one texel at the left edge", {{2, 3}}, {2, 3, 3, 4}},
        {"one texel at the right edge", {{5, 2}}, {5, 2, 6, 3}},
        {"one texel at the bottom edge", {{4, 1}}, {4, 1, 5, 2}},
        {"one texel at the top edge", {{3, 4}}, {3, 4, 4, 5}},
        {"one texel in the middle", {{3, 2}}, {3, 2, 4, 3}},
        {"two opposite corners", {{2, 4}, {5, 1}}, {2, 1, 6, 5}},
        {"ink only around the cell", {{1, 2}, {6, 2}, {3, 0}, {3, 5}, {0, 0}, {7, 5}}, {}},
        {"ink around and one inside", {{1, 2}, {6, 2}, {3, 0}, {3, 5}, {4, 3}}, {4, 3, 5, 4}},
    };
    for (const auto& c : cases) {
        const TexelBox ink = FindInkBox(Texels(c.inked), STRIDE, cell);
        EXPECT_EQ(Show(ink), Show(c.ink)) << c.name;
    }
}

TEST(InkBox, GrowsInsideItsCellAndAnEmptyBoxStaysEmpty)
{
    const TexelBox cell{0, 0, 8, 8};
    const struct
    {
        const char* name;
        TexelBox box;
        int texels;
        TexelBox grown;
    } cases[] = {
        {"in the middle", {3, 3, 5, 4}, 2, {1, 1, 7, 6}},
        {"stopped at the lower left", {1, 0, 2, 1}, 2, {0, 0, 4, 3}},
        {"stopped at the upper right", {6, 7, 8, 8}, 2, {4, 5, 8, 8}},
        {"the whole cell", {0, 0, 8, 8}, 2, {0, 0, 8, 8}},
        {"not grown", {3, 3, 5, 4}, 0, {3, 3, 5, 4}},
        {"empty", {}, 2, {}},
    };
    for (const auto& c : cases) {
        const TexelBox grown = GrowInside(c.box, c.texels, cell);
        EXPECT_EQ(Show(grown), Show(c.grown)) << c.name;
    }
}

} // namespace
