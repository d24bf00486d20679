// A test file of its own: textures stay cached by name after the window that uploaded them has
// gone, so a second window in one process would draw them untextured.
#include "FirstScene.h"

#include "core/maths/Frustum.h"
#include "core/maths/Matrix.h"
#include "core/maths/Vec3f.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "render/gl/TovuGLOpenGL.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "support/GLTestWindow.h"
#include "support/ScopedEnv.h"
#include "support/ScopedRenderer.h"
#include "support/ScreenPixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Where a world point lands in the window: the renderer's own matrices, then the viewport.
struct Pixel
{
    // Rows count from the bottom of the window, as OpenGL's do, and PixelAt is given them
    // unchanged.
    int x, row;
};

// Multiplies the point by the modelview and then the projection matrix, divides by clip w and maps
// -1..1 to the window, so 0 across a width of 320 gives column 160. The matrices must already be
// set for the frame. Nothing is clamped: a point outside the view gives a pixel outside the
// picture, and one behind the eye gives a meaningless one.
Pixel Project(const Vec3f& p, const int width, const int height)
{
    float view[16];
    float projection[16];
    TovuGL::GetMatrix(TovuGL::MODELVIEW, view);
    TovuGL::GetMatrix(TovuGL::PROJECTION, projection);
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float eye[4] = {0, 0, 0, 0};
    float clip[4] = {0, 0, 0, 0};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // OpenGL stores matrices by columns, so row r of column c is at 4 * c + r.
            eye[r] += view[4 * c + r] * in[c];
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            clip[r] += projection[4 * c + r] * eye[c];
        }
    }
    return {static_cast<int>((clip[0] / clip[3] + 1) * 0.5f * width),
            static_cast<int>((clip[1] / clip[3] + 1) * 0.5f * height)};
}

// The pond lies 6 x 3 round (0, 0.03, 8.5), its water drawn at alpha 0.6 over the floor with the
// lighting off, scrolling; the water texture's colours run from (18, 96, 212) to (36, 168, 246).
TEST(PondGLTest, ShowsTheFloorThroughDriftingWater)
{
    constexpr int W = 320;
    constexpr int H = 240;
    const TempDir saveDir;
    // Set before the settings are registered, and declared after the directory so that the
    // variable is restored before the directory goes.
    const ScopedEnv saveDirEnv("TOVU_SAVE_DIR", saveDir.Path().c_str());
    GLTestWindow window(W, H);
    ASSERT_TRUE(window.IsOpen());
    const ScopedRenderer renderer(new TovuGLOpenGL);
    TovuGL::Init();
    RegisterDefaultSettings();
    const FirstSceneRoot root;
    const RCPtr<SolidComponent> room = LoadSolidComponent(FIRST_ROOM);
    ASSERT_TRUE(room);
    Matrix identity;
    identity.SetIdentity();
    // DrawIfVisible culls by these spheres, so they come before the first frame.
    room->CalcBoundingSphere(identity);

    Engine* engine = Engine::Instance();
    double now = 0.0;
    engine->SetTime(now);
    // The same time twice, so that no time has passed between the last two settings when the first
    // frame is drawn.
    engine->SetTime(now);
    std::vector<Pixel> pond;
    std::vector<Pixel> floor;
    // Draws one whole frame at the engine's present time and returns its pixels, three bytes each.
    const auto frame = [&]() {
        TovuGL::Viewport(0, 0, W, H);
        TovuGL::SetPerspectiveProjection(45.0f, static_cast<float>(W) / H);
        // Cleared to magenta, which has no green: a hole in the floor would fail the grass check
        // instead of passing for ground.
        TovuGL::InitFrame(1.0f, 0.0f, 1.0f);
        TovuGL::LookAt(0, 10, 20, 0, 0, 0, 0, 1, 0);
        // Filled in the first frame, once the camera is set, because Project reads the current
        // matrices. The camera stays put, so the pixels hold for the later frames. The pond covers
        // z 7 to 10: its 15 points lie inside, and the 10 floor points lie 0.4 outside its edges.
        if (pond.empty()) {
            for (const float x : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}) {
                for (const float z : {7.7f, 8.5f, 9.3f}) {
                    pond.push_back(Project(Vec3f(x, 0.03f, z), W, H));
                }
                for (const float z : {6.6f, 10.4f}) {
                    floor.push_back(Project(Vec3f(x, 0.0f, z), W, H));
                }
            }
        }
        // Follows the projection and the camera, so that culling uses this frame's view.
        UpdateFrustum(Frustum::Instance());
        TovuGL::SetColour(1, 1, 1, 1);
        room->DrawIfVisible(*Frustum::Instance());
        std::vector<unsigned char> shot(static_cast<std::size_t>(W) * H * 3);
        TovuGL::GetScreenshot(shot.data(), W, H);
        return shot;
    };
    const std::vector<unsigned char> first = frame();
    // One second in 32 exact steps, with a frame drawn at each as in a running game.
    for (int step = 0; step < 32; ++step) {
        now += 1.0 / 32;
        engine->SetTime(now);
        frame();
    }
    const std::vector<unsigned char> later = frame();

    // The floor's range of colours round the pond.
    Rgb low = {255, 255, 255};
    Rgb high = {0, 0, 0};
    // The limits start inverted, low at 255 and high at 0, so the first pixel sets both.
    for (const Pixel& p : floor) {
        const Rgb c = PixelAt(first, W, p.x, p.row);
        EXPECT_GT(c.g, c.b) << "grass at " << p.x << ", " << p.row;
        low = {std::min(low.r, c.r), std::min(low.g, c.g), std::min(low.b, c.b)};
        high = {std::max(high.r, c.r), std::max(high.g, c.g), std::max(high.b, c.b)};
    }
    // Each channel between 0.6 water + 0.4 floor at their darkest and at their lightest.
    const auto between = [](const int value, const int water0, const int water1, const int floor0, const int floor1) {
        // For red over a floor of 100 to 140 the range is 10.8 + 40 - 12 = 38.8 up to 21.6 + 56 +
        // 12 = 89.6.
        const int tolerance = 12;
        return value >= 0.6 * water0 + 0.4 * floor0 - tolerance && value <= 0.6 * water1 + 0.4 * floor1 + tolerance;
    };
    int changed = 0;
    for (const Pixel& p : pond) {
        const Rgb c = PixelAt(first, W, p.x, p.row);
        EXPECT_TRUE(between(c.r, 18, 36, low.r, high.r)) << "red " << c.r << " at " << p.x << ", " << p.row;
        EXPECT_TRUE(between(c.g, 96, 168, low.g, high.g)) << "green " << c.g << " at " << p.x << ", " << p.row;
        EXPECT_TRUE(between(c.b, 212, 246, low.b, high.b)) << "blue " << c.b << " at " << p.x << ", " << p.row;
        const Rgb d = PixelAt(later, W, p.x, p.row);
        // A small sum over the three channels is taken as rounding and not as drift.
        if (std::abs(c.r - d.r) + std::abs(c.g - d.g) + std::abs(c.b - d.b) > 6) {
            ++changed;
        }
    }
    // At least 6 of the 15 points must change. The rest may stay alike, since scrolling can bring
    // a similar colour to the same pixel.
    EXPECT_GT(changed, static_cast<int>(pond.size()) / 3) << "the water drifts";
}

} // namespace
