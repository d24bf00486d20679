/*
 * Checks ScreenCoverage from both sides: it may leave out a pixel only where a triangle covers
 * that pixel's centre, and it must leave out enough to be useful. A test calls Reset with a
 * viewport, adds triangles in window coordinates, then asks for the rectangles still uncovered.
 * The first test runs a table of shapes and compares the result with a slow pixel-by-pixel
 * reference; the others check exact rectangles for a shifted viewport and after a second Reset.
 */
#include "render/gl/ScreenCoverage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;

namespace
{

constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;

// Corner i is (x[i], y[i]), in pixels; the two arrays go to AddTriangle as they are.
struct Tri
{
    float x[3];
    float y[3];
};

// Whether the pixel's centre is inside or on the triangle: what a rasteriser may cover.
bool CentreIn(const Tri& t, int px, int py)
{
    const float cx = static_cast<float>(px) + 0.5f;
    const float cy = static_cast<float>(py) + 0.5f;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        // The sign tells on which side of the edge from corner i to corner j the centre lies.
        const float cross = (t.x[j] - t.x[i]) * (cy - t.y[i]) - (t.y[j] - t.y[i]) * (cx - t.x[i]);
        // Zero means the centre is on the edge's line; that edge then decides nothing and the
        // other edges do.
        if (cross != 0.0f) {
            // Compares the signs with one another instead of with a fixed one, so corners may run
            // in either direction.
            if (sign != 0.0f && (cross > 0.0f) != (sign > 0.0f)) {
                return false;
            }
            sign = cross;
        }
    }
    return true;
}

// Pixels outside every uncovered rectangle.
std::vector<bool> LeftOut(const std::vector<ViewportRect>& rects)
{
    std::vector<bool> out(size_t(WIDTH) * HEIGHT, true);
    for (const ViewportRect& r : rects) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                // No bounds are checked, so the rectangles have to lie within the 64 x 48 view.
                out[size_t(y) * WIDTH + x] = false;
            }
        }
    }
    return out;
}

struct Case
{
    std::string name;
    std::vector<Tri> triangles;
    // The least share of the view that may be left out of the backdrop.
    float leftOutAtLeast;
};

// Two triangles of one quad, split along its diagonal, in either turning.
std::vector<Tri> Quad(float x0, float y0, float x1, float y1)
{
    // Both triangles share the diagonal from (x0, y0) to (x1, y1), so pixels it crosses are filled
    // by the two together.
    return {Tri{{x0, x1, x1}, {y0, y0, y1}}, Tri{{x0, x1, x0}, {y0, y1, y1}}};
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    cases.push_back({"whole view as one quad", Quad(0, 0, WIDTH, HEIGHT), 1.0f});
    cases.push_back({"quad past the view's edges", Quad(-30, -20, WIDTH + 30, HEIGHT + 20), 1.0f});
    std::vector<Tri> tiles;
    // Tiles whose corners meet only within float rounding, as two transforms place them.
    for (int i = 0; i < 4; ++i) {
        const float x0 = i * 16.0f + (i % 2 ? 1e-5f : 0.0f);
        // Borders 16 and 48 are reached as +1e-5 from the right tile and as -1e-5 + 2e-5 from the
        // left one: equal on paper, but rounded separately as floats. Border 32 is exact.
        const float x1 = (i + 1) * 16.0f - ((i + 1) % 2 ? 1e-5f : 0.0f) + ((i + 1) % 2 ? 2e-5f : 0.0f);
        const std::vector<Tri> q = Quad(x0, 0, x1, HEIGHT);
        tiles.insert(tiles.end(), q.begin(), q.end());
    }
    cases.push_back({"tiles meeting within rounding", tiles, 1.0f});
    // Covers half the view, 1536 of 3072 pixels; asking for 0.35 leaves room for pixels along the
    // slant to stay in.
    cases.push_back({"a slanted half", {Tri{{0, WIDTH, 0}, {0, 0, HEIGHT}}}, 0.35f});
    // A least share of 0 demands nothing, so this case only checks that no pixel is left out
    // wrongly.
    cases.push_back({"a lone thin sliver", {Tri{{10.2f, 40.7f, 10.3f}, {5.1f, 6.0f, 5.4f}}}, 0.0f});
    // Inside the view the upper edges are almost level at y = 30, so about 30 of the 48 rows are
    // covered.
    cases.push_back({"corners off to the far side", {Tri{{-1e6f, 1e6f, 0}, {-5, -5, 30}}}, 0.2f});
    // The areas are 800 and 1000 with 200 in common, so 1600 pixels, about 0.52 of the view, are
    // covered.
    cases.push_back({"two triangles overlapping", {Tri{{0, 40, 0}, {0, 0, 40}}, Tri{{10, 60, 60}, {0, 0, 40}}}, 0.25f});
    return cases;
}

TEST(ScreenCoverageTest, EveryPixelLeftOutIsCentredInATriangleAndTheCoveredAreaIsLeftOut)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        ScreenCoverage coverage;
        coverage.Reset(ViewportRect{0, 0, WIDTH, HEIGHT});
        for (const Tri& t : c.triangles) {
            coverage.AddTriangle(t.x, t.y);
        }
        const std::vector<bool> out = LeftOut(coverage.Uncovered(8));
        int leftOut = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                // A covered pixel may still lie in an uncovered rectangle; that is counted in the
                // share below, not as an error here.
                if (!out[size_t(y) * WIDTH + x]) {
                    continue;
                }
                ++leftOut;
                bool centred = false;
                for (const Tri& t : c.triangles) {
                    centred = centred || CentreIn(t, x, y);
                }
                EXPECT_TRUE(centred) << "pixel " << x << ", " << y << " is left out but no triangle covers it";
            }
        }
        // The cast rounds down: 0.35 * 3072 = 1075.2 asks for 1075 pixels, while 1.0 asks for all
        // 3072.
        EXPECT_GE(leftOut, static_cast<int>(c.leftOutAtLeast * WIDTH * HEIGHT)) << "too little left out";
    }
}

TEST(ScreenCoverageTest, AViewportOffTheWindowsCornerKeepsItsPixelsInWindowCoordinates)
{
    ScreenCoverage coverage;
    coverage.Reset(ViewportRect{100, 50, WIDTH, HEIGHT});
    // The right half of the viewport.
    for (const Tri& t : Quad(100 + WIDTH / 2, 50, 100 + WIDTH, 50 + HEIGHT)) {
        coverage.AddTriangle(t.x, t.y);
    }
    const std::vector<ViewportRect> rects = coverage.Uncovered(HEIGHT);
    ASSERT_EQ(rects.size(), 1u);
    // The left half, still offset by the viewport's corner: x runs from 100 to 132.
    EXPECT_EQ(rects[0], (ViewportRect{100, 50, WIDTH / 2, HEIGHT}));
}

TEST(ScreenCoverageTest, NothingAddedLeavesTheWholeViewportAndAResetForgetsWhatWasAdded)
{
    ScreenCoverage coverage;
    coverage.Reset(ViewportRect{0, 0, WIDTH, HEIGHT});
    for (const Tri& t : Quad(0, 0, WIDTH, HEIGHT)) {
        coverage.AddTriangle(t.x, t.y);
    }
    EXPECT_TRUE(coverage.Uncovered(8).empty());
    // The same viewport again, so coverage kept from before would show up as an empty list below.
    coverage.Reset(ViewportRect{0, 0, WIDTH, HEIGHT});
    const std::vector<ViewportRect> rects = coverage.Uncovered(HEIGHT);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (ViewportRect{0, 0, WIDTH, HEIGHT}));
}

} // namespace
