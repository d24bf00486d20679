#include "FirstScene.h"

#include "core/maths/Frustum.h"
#include "core/maths/Matrix.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "render/gl/TovuGLOpenGL.h"
#include "scene/solids/LoadSolidComponent.h"
#include "support/GLTestWindow.h"
#include "support/ScopedEnv.h"
#include "support/ScopedRenderer.h"
#include "support/ScreenPixel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int WIDTH = 96;
constexpr int HEIGHT = 64;

TEST(FirstSceneGLTest, FloorWallsAndSkyWhereTheyShouldBe)
{
    const TempDir saveDir;
    const ScopedEnv saveDirEnv("TOVU_SAVE_DIR", saveDir.Path().c_str());
    GLTestWindow window(WIDTH, HEIGHT);
    ASSERT_TRUE(window.IsOpen());
    const ScopedRenderer renderer(new TovuGLOpenGL);
    TovuGL::Init();
    const FirstSceneRoot root;
    const RCPtr<SolidComponent> room = LoadSolidComponent(FIRST_ROOM);
    ASSERT_TRUE(room);
    Matrix identity;
    identity.SetIdentity();
    room->CalcBoundingSphere(identity);

    // From outside the room, beyond the near wall, looking down at the middle of the floor.
    TovuGL::Viewport(0, 0, WIDTH, HEIGHT);
    TovuGL::SetPerspectiveProjection(45.0f, 1.5f);
    TovuGL::InitFrame(1.0f, 0.0f, 1.0f);
    TovuGL::LookAt(0, 10, 20, 0, 0, 0, 0, 1, 0);
    UpdateFrustum(Frustum::Instance());
    TovuGL::SetColour(1, 1, 1, 1);
    room->DrawIfVisible(*Frustum::Instance());

    std::vector<unsigned char> shot(static_cast<std::size_t>(WIDTH) * HEIGHT * 3);
    TovuGL::GetScreenshot(shot.data(), WIDTH, HEIGHT);

    // The middle of the view and its bottom are floor: the near wall shows its back, which is
    // culled. Above the middle stands the far wall, and above that the clear colour.
    for (const int row : {HEIGHT / 2, 2}) {
        const Rgb floor = PixelAt(shot, WIDTH, WIDTH / 2, row);
        EXPECT_GT(floor.g, floor.r) << "row " << row;
        EXPECT_GT(floor.g, floor.b) << "row " << row;
    }
    const Rgb wall = PixelAt(shot, WIDTH, WIDTH / 2, HEIGHT * 3 / 4);
    EXPECT_GT(wall.r, wall.g);
    EXPECT_GT(wall.g, wall.b);
    const Rgb sky = PixelAt(shot, WIDTH, WIDTH / 2, HEIGHT - 2);
    EXPECT_EQ(sky.r, 255);
    EXPECT_EQ(sky.g, 0);
    EXPECT_EQ(sky.b, 255);
}

} // namespace
