/*
 * Renders a white panel with real OpenGL before and after one second of sine motion and compares
 * where it lands on the screen. Update moves the solid by the engine's clock, Draw applies that
 * place, and the screenshot is reduced to the mean column of its lit pixels. The window must be
 * open before the renderer is initialised.
 */
#include "support/SceneFixtures.h"

#include "core/maths/Matrix.h"
#include "render/gl/TovuGLOpenGL.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/MovingSolid.h"
#include "support/GLTestWindow.h"
#include "support/ScopedRenderer.h"
#include "support/ScreenPixel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int SIDE = 64;

class MovingSolidGLTest : public TimedSceneTest
{
};

// The mean column of the lit pixels, -1 when none is lit.
double LitColumn(const std::vector<unsigned char>& shot)
{
    double sum = 0;
    int count = 0;
    for (int row = 0; row < SIDE; ++row) {
        for (int x = 0; x < SIDE; ++x) {
            // Red alone is enough, as the panel is white on black.
            if (PixelAt(shot, SIDE, x, row).r > 128) {
                sum += x;
                ++count;
            }
        }
    }
    return count == 0 ? -1 : sum / count;
}

// A game object draws its solid through Draw, which shows the motion.
TEST_F(MovingSolidGLTest, SineMotionMovesTheDrawnSolid)
{
    GLTestWindow window(SIDE, SIDE);
    ASSERT_TRUE(window.IsOpen());
    const ScopedRenderer renderer(new TovuGLOpenGL);
    TovuGL::Init();
    TovuGL::Disable(TovuGL::LIGHTING);

    const std::string texture = Name("white", "bmp");
    Write(texture, SmallBmp(255, 255, 255));
    LeafSpec spec;
    spec.textureFlag = 1;
    spec.texture = texture;
    spec.vertices = WallSquare();
    const std::string name = Name("panel", "move");
    // x = sin(t / 4 2 pi) 2 + 1: 1 at 0 s, 3 at 1 s.
    Write(name, MoveFile(WriteLeaf("panel", spec), "0 0 0 0 0 0", "shm_move", {"4 0 2 1", "0 0 0 0", "0 0 0 0"}));
    const RCPtr<SolidComponent> solid = LoadSolidComponent(name);
    ASSERT_TRUE(solid);

    const auto draw = [&]() {
        TovuGL::Viewport(0, 0, SIDE, SIDE);
        TovuGL::SetPerspectiveProjection(45.0f, 1.0f);
        TovuGL::InitFrame(0.0f, 0.0f, 0.0f);
        // The eye's x of 2 is half way between the panel's two places, 1 and 3, so it starts left
        // of centre and ends right of it.
        TovuGL::LookAt(2, 1, 8, 2, 1, 0, 0, 1, 0);
        TovuGL::SetColour(1, 1, 1, 1);
        solid->Draw();
        std::vector<unsigned char> shot(static_cast<std::size_t>(SIDE) * SIDE * 3);
        TovuGL::GetScreenshot(shot.data(), SIDE, SIDE);
        return shot;
    };
    // The file puts the panel at x 0; this first update moves it to the sine's 1 at 0 s.
    solid->Update();
    const double atStart = LitColumn(draw());
    for (int frame = 0; frame < 32; ++frame) {
        Step(1.0 / 32);
        solid->Update();
    }
    const double afterASecond = LitColumn(draw());

    // Rule out the -1 of an empty picture first: 40 - (-1) would pass the comparison below.
    ASSERT_GE(atStart, 0);
    ASSERT_GE(afterASecond, 0);
    // Two units to the right at a distance of 8 is about 19 pixels of 64.
    EXPECT_GT(afterASecond - atStart, 12.0);
}

} // namespace
