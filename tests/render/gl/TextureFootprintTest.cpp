/*
 * Checks when IsMagnifiedEverywhere answers true: for whole quads that face the view, with their
 * texels larger than a pixel. Quad builds vertices in view space, and Projection gets its matrix
 * from the front end through a recording renderer installed for that one call. A table pairs
 * quads, viewport and texture size with the expected answer, and two last calls try an incomplete
 * quad and a texture of no size.
 */
#include "support/RecordingGL.h"

#include "core/maths/Matrix.h"
#include "render/gl/TextureFootprint.h"
#include "render/gl/TovuGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tovu;

namespace
{

// The renderer's 45-degree projection of the given aspect, as a recording renderer tracks it.
Matrix Projection(const float aspect)
{
    const RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    gl->TrackMatrices();
    TovuGL::SetPerspectiveProjection(45.0f, aspect);
    Matrix m;
    TovuGL::GetMatrix(TovuGL::PROJECTION, m.GetElements());
    // The elements are already copied into m, so the result does not depend on the recorder that
    // is let go here.
    TovuGL::SetImpl(nullptr);
    return m;
}

// A quad of half-size h at depth z, turned by degrees about the view axis, its texture
// coordinates spanning repeat times the texture; tilt lifts the top edge towards the camera.
std::vector<TovuGL::Vertex> Quad(float h, float z, float degrees = 0.0f, float repeat = 1.0f, float tilt = 0.0f)
{
    const float c = std::cos(degrees * 3.14159265f / 180.0f);
    const float s = std::sin(degrees * 3.14159265f / 180.0f);
    const float corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    const float uv[4][2] = {{0, 0}, {repeat, 0}, {repeat, repeat}, {0, repeat}};
    std::vector<TovuGL::Vertex> quad;
    for (int i = 0; i < 4; ++i) {
        const float x = c * corners[i][0] - s * corners[i][1];
        const float y = s * corners[i][0] + c * corners[i][1];
        // The tilt goes by the corner before it is turned, so corners 2 and 3 get it at any angle.
        // A negative tilt moves them away: -1 at depth -5 puts them at -6.
        quad.emplace_back(x, y, z + (corners[i][1] > 0 ? tilt : 0.0f), uv[i][0], uv[i][1], 0.0f, 0.0f, 1.0f);
    }
    return quad;
}

TEST(TextureFootprint, OnlyQuadsFacingTheViewWithEveryTexelOverAPixelAreMagnifiedEverywhere)
{
    // At depth 5 the view is 4.14 units high: 600 pixels make 145 pixels a unit.
    struct Case
    {
        const char* name;
        std::vector<TovuGL::Vertex> quads;
        ViewportRect viewport;
        int textureSize;
        bool magnified;
    };
    std::vector<TovuGL::Vertex> two = Quad(3.0f, -5.0f);
    const std::vector<TovuGL::Vertex> small = Quad(0.05f, -5.0f);
    two.insert(two.end(), small.begin(), small.end());
    // At 145 pixels a unit, half-size 0.125 is 0.25 units or 36 pixels, and 1/16 of 512 is 32
    // texels. For turned quads the ratio along the edges is not enough: at 0.8, a diagonal step of
    // one pixel each way can cross 0.8 * (cos 30 + sin 30) = 1.1 texels along one texture axis,
    // while at 0.5 it crosses 0.7.
    const Case cases[] = {
        {"the whole view, 256 texels over 870 pixels", Quad(3.0f, -5.0f), {0, 0, 800, 600}, 256, true},
        {"the same in a window of 64 by 48", Quad(3.0f, -5.0f), {0, 0, 64, 48}, 256, false},
        {"a glyph cell of 32 texels over 36 pixels", Quad(0.125f, -5.0f, 0, 1.0f / 16), {0, 0, 800, 600}, 512, true},
        {"the same over 29 pixels", Quad(0.1f, -5.0f, 0, 1.0f / 16), {0, 0, 800, 600}, 512, false},
        {"the texture repeated four times over the view", Quad(3.0f, -5.0f, 0, 4.0f), {0, 0, 800, 600}, 256, false},
        {"turned 30 degrees, 0.8 texels a pixel along its edges", Quad(1.1f, -5.0f, 30), {0, 0, 800, 600}, 256, false},
        {"turned 30 degrees, 0.5 texels a pixel along its edges", Quad(1.77f, -5.0f, 30), {0, 0, 800, 600}, 256, true},
        {"tilted: its texels shrink towards the far edge", Quad(3.0f, -5.0f, 0, 1.0f, -1.0f), {0, 0, 800, 600}, 256, false},
        {"behind the camera", Quad(3.0f, 5.0f), {0, 0, 800, 600}, 256, false},
        {"a magnified quad and a minified one", two, {0, 0, 800, 600}, 256, false},
        {"no area", Quad(0.0f, -5.0f), {0, 0, 800, 600}, 256, false},
    };
    const Matrix projection = Projection(800.0f / 600.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsMagnifiedEverywhere(Matrix::Identity(), projection, c.viewport, c.quads.data(),
                                        static_cast<int>(c.quads.size()), c.textureSize, c.textureSize),
                  c.magnified);
    }
    const std::vector<TovuGL::Vertex> whole = Quad(3.0f, -5.0f);
    // With 4 vertices this quad is the magnified first case, so the count of 3 alone must turn the
    // answer to false.
    EXPECT_FALSE(IsMagnifiedEverywhere(Matrix::Identity(), projection, {0, 0, 800, 600}, whole.data(), 3, 256, 256))
        << "not whole quads";
    EXPECT_FALSE(IsMagnifiedEverywhere(Matrix::Identity(), projection, {0, 0, 800, 600}, whole.data(), 4, 0, 0))
        << "no texture";
}

} // namespace
