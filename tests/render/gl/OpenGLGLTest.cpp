#include "support/GLTestWindow.h"
#include "support/TempDir.h"
#include "support/TestBitmap.h"

#include "core/maths/Colour.h"
#include "core/files/File.h"
#include "core/maths/Vec3f.h"
#include "render/textures/TexturedQuad.h"
#include "render/gl/TovuGL.h"
#include "render/gl/TovuGLOpenGL.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int WIDTH = 96;
constexpr int HEIGHT = 64;

class OpenGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.IsOpen());
        TovuGL::SetImpl(new TovuGLOpenGL);
        testing::internal::CaptureStdout();
        TovuGL::Init();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "GLEW starts in this context";
        TovuGL::Viewport(0, 0, WIDTH, HEIGHT);
        TovuGL::SetPerspectiveProjection(45.0f, 1.5f);
        TovuGL::InitFrame(0.0f, 0.0f, 0.0f);
    }
    void TearDown() override { TovuGL::SetImpl(nullptr); }

    // The RGB of one pixel, row 0 at the bottom.
    std::vector<int> Pixel(int x, int row)
    {
        std::vector<unsigned char> shot(size_t(WIDTH) * HEIGHT * 3);
        TovuGL::GetScreenshot(shot.data(), WIDTH, HEIGHT);
        const unsigned char* p = shot.data() + (size_t(row) * WIDTH + x) * 3;
        return {p[0], p[1], p[2]};
    }

    // An opaque untextured rectangle at depth z in front of the camera, x and y in units.
    void DrawRectangle(float left, float bottom, float right, float top, float z)
    {
        DrawColoured(left, bottom, right, top, z, 1, 1, 1, 1);
    }

public:
    void DrawColoured(float left, float bottom, float right, float top, float z, float r, float g, float b, float a)
    {
        const TovuGL::Quad quad{{
            TovuGL::Vertex(left, bottom, z, 0, 0, 0, 0, 1),
            TovuGL::Vertex(right, bottom, z, 0, 0, 0, 0, 1),
            TovuGL::Vertex(right, top, z, 0, 0, 0, 0, 1),
            TovuGL::Vertex(left, top, z, 0, 0, 0, 0, 1),
        }};
        glDisable(GL_TEXTURE_2D);
        TovuGL::SetColour(r, g, b, a);
        TovuGL::DrawQuad(quad);
        glEnable(GL_TEXTURE_2D);
    }

    // The whole frame, bottom row first.
    std::vector<unsigned char> Frame()
    {
        std::vector<unsigned char> shot(size_t(WIDTH) * HEIGHT * 3);
        TovuGL::GetScreenshot(shot.data(), WIDTH, HEIGHT);
        return shot;
    }

    GLTestWindow window{WIDTH, HEIGHT};
};

// A sky as the running state draws one: two full-view layers, the second blended over the
// first, depth-tested and writing no depth.
class TwoLayerSky : public TovuGL::Backdrop
{
public:
    explicit TwoLayerSky(OpenGLTest* test) : m_test(test) {}
    void DrawBackdrop() override
    {
        TovuGL::PushAttrib(TovuGL::ALL_FLAGS);
        TovuGL::Enable(TovuGL::DEPTH_TEST);
        TovuGL::SetDepthMask(false);
        m_test->DrawColoured(-40, -30, 40, 30, -20, 0.2f, 0.4f, 0.8f, 1.0f);
        TovuGL::Enable(TovuGL::BLENDING);
        m_test->DrawColoured(-40, -30, 40, 30, -20, 1.0f, 0.5f, 0.0f, 0.5f);
        TovuGL::SetDepthMask(true);
        TovuGL::PopAttrib();
    }

private:
    OpenGLTest* m_test;
};

TEST_F(OpenGLTest, ScreenshotOfThreeByTwoIsEighteenBytes)
{
    // Each pixel of the lower-left 3 x 2 block its own colour.
    glEnable(GL_SCISSOR_TEST);
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 3; ++x) {
            glScissor(x, row, 1, 1);
            glClearColor(x * 0.5f, row * 1.0f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    std::vector<unsigned char> shot(18 + 6, 0xab);
    TovuGL::GetScreenshot(shot.data(), 3, 2);
    const std::vector<unsigned char> expected = {0, 0, 255, 128, 0, 255, 255, 0, 255,
                                                 0, 255, 255, 128, 255, 255, 255, 255, 255};
    std::vector<unsigned char> got(shot.begin(), shot.begin() + 18);
    // 0.5 may round either way.
    for (size_t i = 0; i < got.size(); ++i) {
        if (expected[i] == 128 && (got[i] == 127 || got[i] == 128)) {
            got[i] = 128;
        }
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(std::vector<unsigned char>(shot.begin() + 18, shot.end()), std::vector<unsigned char>(6, 0xab))
        << "nothing written past width * height * 3 bytes";
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4) << "the pack alignment is put back";
}

TEST_F(OpenGLTest, TexturedQuadWithAlphaBlendsOverTheBackground)
{
    TempDir dir;
    File::SetRoot(dir.Path().string(), "/");
    dir.Write("gl-red.bmp", MakeBmp(2, 2, Rgb{255, 0, 0}));
    dir.Write("gl-red-a.bmp", MakeBmp(2, 2, Rgb{128, 128, 128}));
    TexturedQuad quad;
    ASSERT_TRUE(quad.SetTexture("gl-red.bmp", "gl-red-a.bmp"));
    TovuGL::InitFrame(0.0f, 0.0f, 1.0f);
    TovuGL::SetColour(1, 1, 1, 1);
    // Rows 6 to 10 and columns 9 to 16 lie around the middle of the screen.
    ASSERT_TRUE(quad.Draw(6, 9, 10, 16));
    File::SetRoot("", "");
    const std::vector<int> middle = Pixel(WIDTH / 2, HEIGHT / 2);
    EXPECT_NEAR(middle[0], 128, 3);
    EXPECT_EQ(middle[1], 0);
    EXPECT_NEAR(middle[2], 127, 3);
    EXPECT_EQ(Pixel(1, 1), (std::vector<int>{0, 0, 255})) << "outside the quad";
}

TEST_F(OpenGLTest, MouseToWorldFindsTheDrawnDepth)
{
    // A wall at z = -5 over the upper half of the screen only (y from 0 up).
    DrawRectangle(-10.0f, 0.0f, 10.0f, 10.0f, -5.0f);
    // Window rows count down from the top: row 16 is in the upper half, row 48 in the lower.
    const Vec3f hit = TovuGL::MouseToWorld(WIDTH / 2, 16);
    EXPECT_NEAR(hit.z, -5.0f, 0.01f);
    EXPECT_NEAR(hit.x, 0.0f, 0.1f);
    EXPECT_GT(hit.y, 0.0f);
    const Vec3f far = TovuGL::MouseToWorld(WIDTH / 2, 48);
    EXPECT_LT(far.z, -1000.0f) << "nothing drawn there: the far plane";
    // Window row 0 is the viewport's top row, above row 1; a row above the window is clamped to it.
    const Vec3f top = TovuGL::MouseToWorld(WIDTH / 2, 0);
    const Vec3f below = TovuGL::MouseToWorld(WIDTH / 2, 1);
    const Vec3f above = TovuGL::MouseToWorld(WIDTH / 2, -3);
    EXPECT_NEAR(top.z, -5.0f, 0.01f);
    EXPECT_GT(top.y, below.y);
    EXPECT_FLOAT_EQ(above.y, top.y);
}

TEST_F(OpenGLTest, GetMatrixLeavesAnUnknownModeUntouched)
{
    TovuGL::Translate(1.0f, 2.0f, 3.0f);
    float m[16];
    TovuGL::GetMatrix(TovuGL::MODELVIEW, m);
    EXPECT_FLOAT_EQ(m[12], 1.0f);
    EXPECT_FLOAT_EQ(m[14], 3.0f);
    float untouched[16];
    for (float& v : untouched) {
        v = 42.0f;
    }
    TovuGL::GetMatrix(3, untouched);
    EXPECT_FLOAT_EQ(untouched[0], 42.0f);
    EXPECT_FLOAT_EQ(untouched[15], 42.0f);
}

// Lit, a colour for each vertex gives every pixel that the same colour set as the current one
// gives (colour material makes it the material's either way), blended or not, textured; the
// current colour is the one set before, afterwards.
TEST_F(OpenGLTest, LitVertexColoursDrawAsTheCurrentColourDoes)
{
    // Two by two texels of different colours and alphas, stretched over the triangles.
    const unsigned char texels[] = {255, 255, 255, 255, 200, 100, 50, 128, 30, 220, 140, 64, 90, 90, 255, 200};
    int texture = 0;
    TovuGL::CreateTexture(&texture, false, true, 2, 2, texels);
    const auto at = [](const float x, const float y, const float u, const float v) {
        // Tilted, so that the light falls on them at a slant.
        return TovuGL::Vertex(x, y, -6.0f + 0.3f * x, u, v, -0.28734789f, 0.0f, 0.95782629f);
    };
    const TovuGL::TriangleList shape = {{{at(-2, -1.5f, 0, 0), at(1, -1.5f, 1, 0), at(1, 1.5f, 1, 1)}},
                                        {{at(-2, -1.5f, 0, 0), at(1, 1.5f, 1, 1), at(-2, 1.5f, 0, 1)}}};
    // Drawn after it with the current colour, where it shows over the background alone.
    const TovuGL::TriangleList follower = {{{at(1.2f, -1, 0, 0), at(2.2f, -1, 1, 0), at(2.2f, 1, 1, 1)}}};
    const Colour before(0.9f, 0.8f, 0.1f, 0.7f);
    const Colour colour(0.5f, 0.5f, 1.0f, 0.37f);
    const std::vector<Colour> colours(3 * shape.size(), colour);
    TovuGL::SetLighting(Colour(0.2f, 0.2f, 0.25f, 1), Colour(0.3f, 0.3f, 0.3f, 1), Colour(0.9f, 0.85f, 0.7f, 1),
                        Colour(0, 0, 0, 1), Vec3f(-0.4f, 0.6f, 0.7f));
    const auto shot = [&](const bool blended, const bool perVertex) {
        TovuGL::InitFrame(0.2f, 0.4f, 0.1f);
        TovuGL::UseTexture(texture);
        TovuGL::SetTextureMode(TovuGL::TEXTURE_REGULAR);
        TovuGL::Enable(TovuGL::LIGHTING);
        blended ? TovuGL::Enable(TovuGL::BLENDING) : TovuGL::Disable(TovuGL::BLENDING);
        if (perVertex) {
            TovuGL::SetColour(before.r, before.g, before.b, before.a);
            TovuGL::DrawColouredTriList(shape, colours);
        } else {
            TovuGL::SetColour(colour.r, colour.g, colour.b, colour.a);
            TovuGL::DrawTriList(shape);
            TovuGL::SetColour(before.r, before.g, before.b, before.a);
        }
        TovuGL::DrawTriList(follower);
        TovuGL::Disable(TovuGL::LIGHTING);
        TovuGL::Disable(TovuGL::BLENDING);
        std::vector<unsigned char> pixels(size_t(WIDTH) * HEIGHT * 3);
        TovuGL::GetScreenshot(pixels.data(), WIDTH, HEIGHT);
        return pixels;
    };
    TovuGL::InitFrame(0.2f, 0.4f, 0.1f);
    std::vector<unsigned char> background(size_t(WIDTH) * HEIGHT * 3);
    TovuGL::GetScreenshot(background.data(), WIDTH, HEIGHT);
    for (const bool blended : {false, true}) {
        SCOPED_TRACE(blended ? "blended" : "opaque");
        const std::vector<unsigned char> current = shot(blended, false);
        EXPECT_NE(current, background) << "both are in view";
        EXPECT_EQ(shot(blended, true), current);
    }
}

TEST_F(OpenGLTest, ColoursOtherThanThreeATriangleDrawNothing)
{
    const TovuGL::TriangleList triangle = {{{TovuGL::Vertex(-1, -1, -5, 0, 0, 0, 0, 1),
                                             TovuGL::Vertex(1, -1, -5, 0, 0, 0, 0, 1),
                                             TovuGL::Vertex(0, 1, -5, 0, 0, 0, 0, 1)}}};
    glDisable(GL_TEXTURE_2D);
    for (const size_t count : {size_t(0), size_t(2), size_t(4)}) {
        TovuGL::InitFrame(0, 0, 1);
        TovuGL::DrawColouredTriList(triangle, std::vector<Colour>(count, Colour(1, 0, 0, 1)));
        EXPECT_EQ(Pixel(WIDTH / 2, HEIGHT / 2), (std::vector<int>{0, 0, 255})) << count << " colours";
    }
    TovuGL::DrawColouredTriList(triangle, std::vector<Colour>(3, Colour(1, 0, 0, 1)));
    EXPECT_EQ(Pixel(WIDTH / 2, HEIGHT / 2), (std::vector<int>{255, 0, 0})) << "three colours";
    glEnable(GL_TEXTURE_2D);
}

TEST_F(OpenGLTest, InitFrameTurnsBlendingOffBehindTheCache)
{
    TovuGL::Enable(TovuGL::BLENDING);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    TovuGL::InitFrame(0, 0, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    TovuGL::Enable(TovuGL::BLENDING);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "the cache still holds the bit";
    TovuGL::Disable(TovuGL::BLENDING);
    TovuGL::Enable(TovuGL::BLENDING);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    TovuGL::Disable(TovuGL::BLENDING);
}

TEST_F(OpenGLTest, BlendingIsLeftOffOnlyForDrawsThatWouldReplaceWhatIsBehindThem)
{
    TempDir dir;
    File::SetRoot(dir.Path().string(), "/");
    dir.Write("gl-orange.bmp", MakeBmp(2, 2, Rgb{200, 100, 50}));
    dir.Write("gl-opaque-a.bmp", MakeBmp(2, 2, Rgb{255, 255, 255}));
    dir.Write("gl-holed-a.bmp", MakeBmp(2, 2, [](int x, int y) { return x + y == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; }));
    struct Case
    {
        const char* name;
        const char* alphaFile;
        float alpha;
        bool blends;
    };
    const Case cases[] = {
        {"no alpha file, opaque colour", "", 1.0f, false},
        {"no alpha file, half colour", "", 0.5f, true},
        {"an alpha file all opaque", "gl-opaque-a.bmp", 1.0f, false},
        {"an alpha file with a see-through texel", "gl-holed-a.bmp", 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TexturedQuad quad;
        ASSERT_TRUE(quad.SetTexture("gl-orange.bmp", c.alphaFile));
        TovuGL::InitFrame(0.0f, 0.0f, 1.0f);
        TovuGL::Enable(TovuGL::BLENDING);
        TovuGL::SetColour(1, 1, 1, c.alpha);
        ASSERT_TRUE(quad.Draw(0, 0, 20, 30));
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blends);
        const std::vector<int> middle = Pixel(WIDTH / 2, HEIGHT / 2);
        if (c.blends) {
            EXPECT_GT(middle[2], 50) << "the blue behind shows through";
        } else {
            EXPECT_EQ(middle, (std::vector<int>{200, 100, 50})) << "what blending at alpha one gives";
        }
        TovuGL::Disable(TovuGL::BLENDING);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
    File::SetRoot("", "");
}

// A blended draw writing depth hides what is drawn behind it later, unless it showed nothing
// there: a see-through square of fragments left a hole in a shadow drawn after it.
TEST_F(OpenGLTest, ABlendedFragmentOfAlphaZeroLeavesTheDepthAsItWas)
{
    struct Case
    {
        const char* name;
        float alpha;
        std::vector<int> seen;
    };
    const Case cases[] = {
        {"alpha zero: the red behind, drawn later, shows", 0.0f, {255, 0, 0}},
        {"alpha a half: it hides the red and shows over the blue", 0.5f, {127, 127, 255}},
        {"alpha one: it hides the red", 1.0f, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TovuGL::InitFrame(0.0f, 0.0f, 1.0f);
        TovuGL::Enable(TovuGL::BLENDING);
        DrawColoured(-2, -2, 2, 2, -5, 1, 1, 1, c.alpha);
        TovuGL::Disable(TovuGL::BLENDING);
        DrawColoured(-4, -4, 4, 4, -10, 1, 0, 0, 1);
        const std::vector<int> middle = Pixel(WIDTH / 2, HEIGHT / 2);
        ASSERT_EQ(middle.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(middle[i], c.seen[i], 1) << "channel " << i;
        }
    }
}

TEST_F(OpenGLTest, AQuadThatMagnifiesItsTextureEverywhereReadsNoMipmapsAndDrawsTheSamePixels)
{
    // A 4 x 4 checker, so that every filter shows in the pixels.
    std::vector<unsigned char> checker;
    for (int i = 0; i < 16; ++i) {
        const unsigned char c = ((i % 4) + (i / 4)) % 2 == 0 ? 230 : 20;
        checker.insert(checker.end(), {c, static_cast<unsigned char>(255 - c), 90});
    }
    int id = 0;
    TovuGL::CreateTexture(&id, false, false, 4, 4, checker.data());
    // At depth 5 the 64-row view is 4.14 units high: 2 units are 31 pixels for 4 texels.
    const auto quadOfHalfSize = [](float h) {
        return TovuGL::Quad{{TovuGL::Vertex(-h, -h, -5, 0, 0, 0, 0, 1), TovuGL::Vertex(h, -h, -5, 1, 0, 0, 0, 1),
                             TovuGL::Vertex(h, h, -5, 1, 1, 0, 0, 1), TovuGL::Vertex(-h, h, -5, 0, 1, 0, 0, 1)}};
    };
    const auto minFilter = [] {
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        return filter;
    };
    for (const float h : {1.0f, 0.1f}) {
        SCOPED_TRACE(h);
        TovuGL::InitFrame(0.0f, 0.0f, 0.0f);
        TovuGL::UseTexture(id);
        TovuGL::SetColour(1, 1, 1, 1);
        const TovuGL::Quad quad = quadOfHalfSize(h);
        TovuGL::DrawQuad(quad);
        EXPECT_EQ(minFilter(), h == 1.0f ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
        const std::vector<unsigned char> ours = Frame();
        // The same quad drawn past the renderer, with the mipmaps it was made with.
        TovuGL::InitFrame(0.0f, 0.0f, 0.0f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glBegin(GL_QUADS);
        for (const TovuGL::Vertex& v : quad.v) {
            glTexCoord2f(v.u, v.v);
            glNormal3f(v.nx, v.ny, v.nz);
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
        EXPECT_TRUE(ours == Frame()) << "pixel for pixel";
    }
    TovuGL::DrawTriList(TovuGL::TriangleList(1));
    EXPECT_EQ(minFilter(), GL_LINEAR_MIPMAP_LINEAR) << "any other draw has its mipmaps";
}

TEST_F(OpenGLTest, ABackdropDrawnBehindTheOpaqueDrawsLeavesEveryPixelAsIfDrawnFirst)
{
    TwoLayerSky sky(this);
    // Opaque walls, one partly behind the other and one farther than the sky's own layers, a
    // see-through pane over them and the sky, and an overlay without depth test.
    const auto drawRoom = [this] {
        DrawColoured(-3, -2, 1, 1, -6, 0.9f, 0.1f, 0.1f, 1);
        DrawColoured(-20, -20, -8, 0, -30, 0.6f, 0.3f, 0.9f, 1);
        DrawColoured(-1, -1, 3, 2, -7, 0.1f, 0.9f, 0.1f, 1);
        TovuGL::Enable(TovuGL::BLENDING);
        DrawColoured(0, -3, 4, 0, -5, 1, 1, 1, 0.5f);
        TovuGL::Disable(TovuGL::BLENDING);
        TovuGL::Disable(TovuGL::DEPTH_TEST);
        DrawColoured(-4, 1.5f, -2, 2.5f, -8, 0.5f, 0.5f, 0, 1);
        TovuGL::Enable(TovuGL::DEPTH_TEST);
    };
    sky.DrawBackdrop();
    drawRoom();
    const std::vector<unsigned char> first = Frame();

    TovuGL::InitFrame(0.0f, 0.0f, 0.0f);
    TovuGL::SetPendingBackdrop(&sky);
    drawRoom();
    TovuGL::DrawPendingBackdrop();
    EXPECT_TRUE(Frame() == first) << "every pixel as with the sky drawn first";
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LESS) << "the depth test is put back";
    GLfloat range[2] = {0, 0};
    glGetFloatv(GL_DEPTH_RANGE, range);
    EXPECT_EQ(range[1] - range[0], 1.0f);
    EXPECT_NE(Pixel(1, 1), Pixel(WIDTH / 2, HEIGHT / 2)) << "the room and the sky both show";
}

// A floor of tiles, each placed by a transform of its own, looked down on: it fills the lower
// part of the view and its far edge runs across on a slant.
void DrawTiledFloor(OpenGLTest* test)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            TovuGL::PushMatrix();
            TovuGL::RotateX(12.0f);
            TovuGL::RotateZ(7.0f);
            TovuGL::Translate(-8.0f + 4.0f * column, -2.0f, -1.0f - 6.0f * row);
            const TovuGL::Quad tile{{
                TovuGL::Vertex(0, 0, 0, 0, 0, 0, 1, 0),
                TovuGL::Vertex(4, 0, 0, 0, 0, 0, 1, 0),
                TovuGL::Vertex(4, 0, -6, 0, 0, 0, 1, 0),
                TovuGL::Vertex(0, 0, -6, 0, 0, 0, 1, 0),
            }};
            glDisable(GL_TEXTURE_2D);
            TovuGL::SetColour(0.2f + 0.2f * column, 0.3f + 0.15f * row, 0.1f, 1.0f);
            TovuGL::DrawQuad(tile);
            glEnable(GL_TEXTURE_2D);
            TovuGL::PopMatrix();
        }
    }
    // A wall over the whole view seen from behind, culled: it covers nothing.
    test->DrawColoured(40, -30, -40, 30, -15, 0.9f, 0.9f, 0.9f, 1);
}

// Fragments the fragment shader ran for while drawing.
template <class Drawing>
GLuint64 FragmentsOf(Drawing drawing)
{
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
    drawing();
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    GLuint64 fragments = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &fragments);
    glDeleteQueries(1, &query);
    return fragments;
}

TEST_F(OpenGLTest, ABackdropBehindATiledFloorShadesOnlyWhatTheFloorLeavesWithEveryPixelAsIfDrawnFirst)
{
    if (!GLEW_ARB_pipeline_statistics_query) {
        GTEST_SKIP() << "no pipeline statistics to count fragments with";
    }
    TwoLayerSky sky(this);
    const GLuint64 plain = FragmentsOf([&] { sky.DrawBackdrop(); });
    DrawTiledFloor(this);
    const std::vector<unsigned char> first = Frame();

    TovuGL::InitFrame(0.0f, 0.0f, 0.0f);
    TovuGL::SetPendingBackdrop(&sky);
    DrawTiledFloor(this);
    const GLuint64 behind = FragmentsOf([] { TovuGL::DrawPendingBackdrop(); });
    EXPECT_TRUE(Frame() == first) << "every pixel as with the sky drawn first";
    EXPECT_GE(plain, GLuint64(2 * WIDTH * HEIGHT)) << "both layers cover the view";
    EXPECT_LT(behind, plain * 3 / 4) << "the floor covers more than a quarter of the view";
    EXPECT_NE(Pixel(WIDTH / 2, 2), Pixel(WIDTH / 2, HEIGHT - 2)) << "the floor and the sky both show";

    // Drawn again with nothing pending, the sky is drawn whole.
    TovuGL::InitFrame(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(FragmentsOf([&] { sky.DrawBackdrop(); }), plain);
}

} // namespace
