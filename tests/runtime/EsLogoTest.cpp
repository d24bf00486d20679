/*
 * Checks the logo screen from its registration to the moment it hands over to the next state. The
 * fixture writes two small bitmaps to a temporary folder, records the GL calls and registers fresh
 * states. The tests then either move the engine's clock and call Update, or set the logo's elapsed
 * time and draw it directly.
 */
#include "support/RecordingGL.h"
#include "support/TempDir.h"
#include "support/TestBitmap.h"

#include "core/files/File.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "gui/screens/EngineStates.h"
#include "runtime/EsLogo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The file root and the GL implementation are global, so SetUp points them at this test's folder
// and recorder and TearDown puts them back. The recorder is installed before any state can draw.
class LogoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        File::SetRoot(dir.Path().string(), "/");
        dir.Write("logo5.bmp", MakeBmp(4, 4, Rgb{200, 100, 50}));
        dir.Write("logo5-a.bmp", MakeBmp(4, 4, Rgb{255, 255, 255}));
        gl = RecordingGL::Install();
        RegisterEngineStates();
        logo = Engine::Instance()->GetState("logo");
        // A fatal failure in SetUp makes googletest skip the test body, so no test uses a null
        // logo.
        ASSERT_TRUE(logo);
        Engine::Instance()->AddState("after-logo", next.GetPtr());
        logo->SetNextStateName("after-logo");
    }
    void TearDown() override
    {
        TovuGL::SetImpl(nullptr);
        File::SetRoot("", "");
    }

    // Moves only the clock; it neither updates nor draws, so tests call those themselves.
    void Frame()
    {
        now += 0.03333;
        Engine::Instance()->SetTime(now);
    }

    TempDir dir;
    RCPtr<RecordingGL> gl;
    RCPtr<EngineState> logo;
    RCPtr<EngineState> next = new EngineState;
    double now = 0.0;
};

TEST_F(LogoTest, RegisteredAsLogo)
{
    EXPECT_NE(dynamic_cast<EsLogo*>(logo.GetPtr()), nullptr);
}

TEST_F(LogoTest, MovesOnAtTheUpdateThatPassesThreeSeconds)
{
    // Sets the engine's clock to a known time before the logo starts, so the steps counted below
    // are all alike.
    Frame();
    Engine::Instance()->ChangeState("logo", StateChange::NOW);
    ASSERT_EQ(Engine::Instance()->GetCurrentState(), logo);
    // Ninety steps of 0.03333 s make 2.9997 s, just under three seconds; the 91st makes 3.03303 s.
    for (int update = 1; update <= 90; ++update) {
        Frame();
        Engine::Instance()->Update();
        ASSERT_EQ(Engine::Instance()->GetCurrentState(), logo) << "update " << update;
    }
    Frame();
    Engine::Instance()->Update();
    EXPECT_EQ(Engine::Instance()->GetCurrentState(), next) << "the 91st update";
}

TEST_F(LogoTest, BlackAndLetterboxedWhileActive)
{
    Engine::Instance()->SetViewport(640, 480);
    // Activating the state directly, without ChangeState, shows that black background and bars
    // come from the logo's own SetActive.
    logo->SetActive(true);
    gl->Clear();
    Engine::Instance()->ClearScreen();
    Engine::Instance()->BeginLetterbox();
    EXPECT_EQ(gl->Named("InitFrame").at(0).args, (std::vector<float>{0, 0, 0}));
    // An eighth of the height stays black above and below.
    EXPECT_EQ(gl->Named("Viewport").at(0).args, (std::vector<float>{0, 60, 640, 360}));
    logo->SetActive(false);
    gl->Clear();
    Engine::Instance()->BeginLetterbox();
    EXPECT_EQ(gl->Count("Viewport"), 0) << "no bars once the logo is left";
}

TEST_F(LogoTest, DrawFadesTheLogoInAndOut)
{
    const struct
    {
        float elapsed;
        float grey;
    } cases[] = {{0.0f, 0.0f}, {0.5f, std::sqrt(0.5f)}, {1.0f, 1.0f}, {2.0f, 0.0f}, {3.0f, -1.0f}};
    for (const auto& c : cases) {
        logo->SetElapsedTime(c.elapsed);
        gl->Clear();
        logo->Draw();
        const auto colours = gl->Named("SetColour");
        ASSERT_EQ(colours.size(), 2u) << "pushed and popped";
        EXPECT_NEAR(colours[0].args[0], c.grey, 1e-5) << c.elapsed;
        EXPECT_NEAR(colours[0].args[2], c.grey, 1e-5) << c.elapsed;
        // The fade works through the colour alone; alpha stays at 1.
        EXPECT_EQ(colours[0].args[3], 1.0f);
        ASSERT_EQ(gl->Count("DrawQuad"), 1);
    }
    // The quad from row 4.5 to 14.5 and column 7 to 18.
    const std::vector<float> v = gl->Named("DrawQuad").at(0).args;
    // A cell is 0.25 wide and rows count downwards from 1, so row 14.5 gives 1.8 - 13.5 * 0.25 =
    // -1.575 and column 7 gives 7 * 0.25 - 3.1 = -1.35. The other two values are the opposite
    // corner, at 1.4 and 0.925.
    EXPECT_FLOAT_EQ(v[0], 7 * 0.25f - 3.1f);
    EXPECT_FLOAT_EQ(v[1], 1.8f - 13.5f * 0.25f);
    EXPECT_FLOAT_EQ(v[16], 18 * 0.25f - 3.1f);
    EXPECT_FLOAT_EQ(v[17], 1.8f - 3.5f * 0.25f);
}

TEST_F(LogoTest, FirstDrawLoadsTheLogoAndSetsAWhiteLight)
{
    // Each test registers a fresh logo state, so this is its first draw.
    logo->Draw();
    ASSERT_EQ(gl->Count("SetLighting"), 1);
    const std::vector<float> white(16, 1.0f);
    std::vector<float> light = gl->Named("SetLighting")[0].args;
    EXPECT_EQ(std::vector<float>(light.begin(), light.begin() + 16), white);
    EXPECT_EQ(std::vector<float>(light.begin() + 16, light.end()), (std::vector<float>{1, 1, 1}));
    const Texture* texture = SingleTextureServer::Instance()->GetTexture("logo5.bmp", "logo5-a.bmp");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(texture->GetBitsPerPixel(), 32) << "with its alpha";
    EXPECT_EQ(gl->Named("UseTexture").at(0).args, std::vector<float>{float(texture->GetId())});
    gl->Clear();
    logo->Draw();
    // Light and texture are set up on the first draw only; a second draw must not repeat it.
    EXPECT_EQ(gl->Count("SetLighting"), 0);
}

} // namespace
