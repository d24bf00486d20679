/*
 * Loads the shipped zoo.lvl through the level server and draws one frame of it in a real OpenGL
 * window, then reads pixels back to see that the floor and the background came out. The window has
 * to be open before the renderer is set and initialised, and the data root and the component types
 * have to be in place before the level is loaded.
 */
#include "core/File.h"
#include "core/Orientation.h"
#include "render/TovuGL.h"
#include "render/TovuGLOpenGL.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "scene/SingleCompositeFactory.h"
#include "support/GLTestWindow.h"
#include "support/ScreenPixel.h"
#include "support/TempDir.h"
#include "world/EngineRunningBase.h"
#include "world/Level.h"
#include "world/LevelServer.h"
#include "world/SimpleTargetCamera.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int WIDTH = 96;
constexpr int HEIGHT = 64;

TEST(FirstRoomGLTest, ShippedRoomDrawsThroughATargetCamera)
{
    TempDir saveDir;
    // The last argument replaces a value the environment already has, so saves go to the temporary
    // folder.
    setenv("TOVU_SAVE_DIR", saveDir.Path().c_str(), 1);
    GLTestWindow window(WIDTH, HEIGHT);
    ASSERT_TRUE(window.IsOpen());
    TovuGL::SetImpl(new TovuGLOpenGL);
    TovuGL::Init();
    File::SetRoot(TOVU_BUILD_DATA_DIR, "/");
    RegisterSceneComponentTypes();
    RegisterDefaultSettings();

    int answer = 2;
    // An answer of 2 means the load has more to do and is called again; 1 is success.
    while (answer == 2) {
        answer = LevelServer::Instance()->LoadLevel("zoo.lvl", false, 0, false);
    }
    ASSERT_EQ(answer, 1);
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    ASSERT_EQ(level->GetRoomCount(), 1);
    EXPECT_FALSE(level->IsCurrentRoomIndoors());

    RCPtr<EngineRunningBase> state = new EngineRunningBase;
    state->StartLevel();
    Engine::Instance()->SetViewport(WIDTH, HEIGHT);
    RCPtr<SimpleTargetCamera> camera = new SimpleTargetCamera;
    camera->SetOrientation(Orientation(0, 10, 20, 0, 0, 0));
    camera->SetFollow(false);
    camera->SetLookAtPoint(Vec3f(0, 0, 0));
    RCPtr<PlayerScreen> screen = new PlayerScreen;
    screen->SetOwner(state.GetPtr());
    screen->SetCamera(camera);
    screen->SetRect(0, 0, 1, 1);
    state->AddViewport(screen);

    // No sky is installed: above the far wall the clear colour shows.
    TovuGL::SetPerspectiveProjection(45.0f, 1.5f);
    // The clear colour is magenta, full red and blue without green, so it can't be taken for the
    // floor, which is mostly green.
    TovuGL::InitFrame(1.0f, 0.0f, 1.0f);
    TovuGL::SetColour(1, 1, 1, 1);
    state->Draw();

    // Three bytes a pixel: 96 x 64 x 3 = 18432.
    std::vector<unsigned char> shot(static_cast<std::size_t>(WIDTH) * HEIGHT * 3);
    TovuGL::GetScreenshot(shot.data(), WIDTH, HEIGHT);
    // The renderer and the file root are shared by the whole program, so both are put back before
    // the pixels are checked.
    TovuGL::SetImpl(nullptr);
    File::SetRoot("", "/");

    // Rows count from the bottom: 32 is the middle of the picture and 2 is close to its lower
    // edge, while 62, read below, is close to the top.
    for (const int row : {HEIGHT / 2, 2}) {
        const Rgb floor = PixelAt(shot, WIDTH, WIDTH / 2, row);
        EXPECT_GT(floor.g, floor.r) << "row " << row;
        EXPECT_GT(floor.g, floor.b) << "row " << row;
    }
    const Rgb sky = PixelAt(shot, WIDTH, WIDTH / 2, HEIGHT - 2);
    EXPECT_EQ(sky.r, 255);
    EXPECT_EQ(sky.g, 0);
    EXPECT_EQ(sky.b, 255);
}

} // namespace
