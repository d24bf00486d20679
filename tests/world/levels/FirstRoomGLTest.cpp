#include "core/files/File.h"
#include "core/maths/Orientation.h"
#include "render/models/CharacterManager.h"
#include "render/textures/SingleTextureServer.h"
#include "render/text/TextWriter.h"
#include "render/gl/TovuGL.h"
#include "render/gl/TovuGLOpenGL.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "support/GLTestWindow.h"
#include "support/ScreenPixel.h"
#include "support/ScreenProjection.h"
#include "support/TempDir.h"
#include "world/play/EngineRunningBase.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "world/levels/Portal.h"
#include "world/objects/PortalDestination.h"
#include "world/camera/SimpleTargetCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;

// The shipped zoo's first room in the running state, seen through a target camera from outside
// the near wall, as the program shows it after the logo. One window serves every test: the
// textures the caches hold belong to the context they were uploaded in.
class FirstRoomGLTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_saveDir = std::make_unique<TempDir>();
        setenv("TOVU_SAVE_DIR", s_saveDir->Path().c_str(), 1);
        s_window = std::make_unique<GLTestWindow>(WIDTH, HEIGHT);
        if (!s_window->IsOpen()) {
            return;
        }
        TovuGL::SetImpl(new TovuGLOpenGL);
        TovuGL::Init();
        File::SetRoot(TOVU_BUILD_DATA_DIR, "/");
        RegisterSceneComponentTypes();
        // The zoo's portals; the game registers them with its other types.
        Portal::Register();
        PortalDestination::Register();
        RegisterDefaultSettings();
        // The room's characters come from the character list.
        if (!CharacterManager::Instance()->Load("charlist.txt")) {
            return;
        }
        int answer = 2;
        while (answer == 2) {
            answer = LevelServer::Instance()->LoadLevel("zoo.lvl", false, 0, false);
        }
        if (answer != 1) {
            return;
        }
        s_state = new EngineRunningBase;
        s_state->StartLevel();
        Engine::Instance()->SetViewport(WIDTH, HEIGHT);
        RCPtr<SimpleTargetCamera> camera = new SimpleTargetCamera;
        camera->SetOrientation(Orientation(0, 10, 20, 0, 0, 0));
        camera->SetFollow(false);
        camera->SetLookAtPoint(Vec3f(0, 0, 0));
        RCPtr<PlayerScreen> screen = new PlayerScreen;
        screen->SetOwner(s_state.GetPtr());
        screen->SetCamera(camera);
        screen->SetRect(0, 0, 1, 1);
        s_state->AddViewport(screen);
    }

    static void TearDownTestSuite()
    {
        s_state = nullptr;
        CharacterManager::Instance()->Clear();
        TovuGL::SetImpl(nullptr);
        File::SetRoot("", "/");
        s_window.reset();
        s_saveDir.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_window->IsOpen());
        ASSERT_TRUE(s_state) << "the shipped level, or its character list, does not load";
        const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
        ASSERT_EQ(level->GetRoomCount(), 2);
        EXPECT_FALSE(level->IsCurrentRoomIndoors());
    }

    // One frame of the room; no sky is installed, so the clear colour (magenta) shows above it.
    std::vector<unsigned char> Shot()
    {
        TovuGL::SetPerspectiveProjection(45.0f, 1.5f);
        TovuGL::InitFrame(1.0f, 0.0f, 1.0f);
        TovuGL::SetColour(1, 1, 1, 1);
        s_state->Draw();
        std::vector<unsigned char> shot(static_cast<std::size_t>(WIDTH) * HEIGHT * 3);
        TovuGL::GetScreenshot(shot.data(), WIDTH, HEIGHT);
        return shot;
    }

    // Half a second of game time at the fixed step.
    static void RunHalfASecond()
    {
        double now = Engine::Instance()->GetTime();
        for (int frame = 0; frame < 15; ++frame) {
            now += 1.0 / 30.0;
            Engine::Instance()->SetTime(now);
            s_state->Update();
        }
    }

    // The window pixel a world point lies at, seen by the camera.
    static std::pair<int, int> PixelOf(const Vec3f& p)
    {
        TovuGL::SetPerspectiveProjection(45.0f, 1.5f);
        return TovuTest::PixelOf(p, Vec3f(0, 10, 20), Vec3f(0, 0, 0), WIDTH, HEIGHT);
    }

    // Pixels that differ between two shots within a box round a pixel.
    static int ChangedAround(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                             const std::pair<int, int>& centre, const int half)
    {
        int changed = 0;
        for (int row = std::max(0, centre.second - half); row < std::min(HEIGHT, centre.second + half); ++row) {
            for (int x = std::max(0, centre.first - half); x < std::min(WIDTH, centre.first + half); ++x) {
                const Rgb p = PixelAt(a, WIDTH, x, row);
                const Rgb q = PixelAt(b, WIDTH, x, row);
                changed += (p.r != q.r || p.g != q.g || p.b != q.b) ? 1 : 0;
            }
        }
        return changed;
    }

    static inline std::unique_ptr<TempDir> s_saveDir;
    static inline std::unique_ptr<GLTestWindow> s_window;
    static inline RCPtr<EngineRunningBase> s_state;
};

TEST_F(FirstRoomGLTest, ShippedRoomDrawsThroughATargetCamera)
{
    const std::vector<unsigned char> shot = Shot();
    // The floor's far corner, where no character walks in the time the other tests run the
    // room, and the bottom middle of the window.
    const auto corner = PixelOf(Vec3f(-9.0f, 0.0f, 9.0f));
    for (const auto& [x, row] : {corner, std::pair<int, int>(WIDTH / 2, 6)}) {
        const Rgb floor = PixelAt(shot, WIDTH, x, row);
        EXPECT_GT(floor.g, floor.r) << "pixel " << x << ", " << row;
        EXPECT_GT(floor.g, floor.b) << "pixel " << x << ", " << row;
    }
    const Rgb sky = PixelAt(shot, WIDTH, WIDTH / 2, HEIGHT - 6);
    EXPECT_EQ(sky.r, 255);
    EXPECT_EQ(sky.g, 0);
    EXPECT_EQ(sky.b, 255);
}

TEST_F(FirstRoomGLTest, CharactersBreatheWhereTheyStand)
{
    const std::vector<unsigned char> before = Shot();
    RunHalfASecond();
    const std::vector<unsigned char> after = Shot();
    // Half the height of the avatar (1.6) and of the rabbit (0.85), where they stand in first-room.comp.
    const auto avatar = PixelOf(Vec3f(-2.5f, 0.8f, 4.0f));
    const auto rabbit = PixelOf(Vec3f(1.5f, 0.45f, 4.0f));
    EXPECT_GT(ChangedAround(before, after, avatar, 20), 0) << "avatar at " << avatar.first << ", " << avatar.second;
    EXPECT_GT(ChangedAround(before, after, rabbit, 12), 0) << "rabbit at " << rabbit.first << ", " << rabbit.second;
    // The floor far from every character stays as it was.
    const auto corner = PixelOf(Vec3f(-9.0f, 0.0f, 9.0f));
    EXPECT_EQ(ChangedAround(before, after, corner, 6), 0);
}

// The room as the running state shows it through the Engine's frame, with the shadow textures of
// the start-up loading: past the gate's first tick (1.5 s), no error line on the console or the
// screen, and the colour stack balanced every frame.
TEST_F(FirstRoomGLTest, RunsPastTheGatesFirstTickWithoutAnErrorLine)
{
    Engine* engine = Engine::Instance();
    testing::internal::CaptureStdout();
    const bool shadows = BasicShadow::LoadConfig() && LoadBlockShadowTexture();
    engine->ChangeStateTo(s_state, Engine::CHANGE_NOW_FADE_IN);
    double now = engine->GetTime();
    for (int frame = 0; frame < 45; ++frame) {
        engine->Draw();
        now += 1.0 / 30.0;
        engine->SetTime(now);
        engine->Update();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(shadows) << out;
    for (const char* bad : {"Failed to", "Missing value for", "Expected", "Colour stack error"}) {
        EXPECT_EQ(out.find(bad), std::string::npos) << bad << " in:\n" << out;
    }
    EXPECT_TRUE(engine->GetTextWriter()->GetLines().empty());
}

} // namespace
