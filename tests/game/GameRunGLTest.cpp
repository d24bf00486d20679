#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "runtime/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Tovu;

namespace
{

// Frames the title is shown before the test closes the game: less than its 3 s idle time.
constexpr int TITLE_FRAMES = 45;
// The logo's 3 s at 30 frames a second and the start-up loading, with room to spare.
constexpr int MOST_FRAMES = 1200;

std::vector<std::string> g_states;
int g_frames = 0;
int g_titleFrames = 0;

std::string CurrentStateName()
{
    const RCPtr<EngineState> current = Engine::Instance()->GetCurrentState();
    for (const auto& [name, state] : Engine::Instance()->GetStates()) {
        if (state == current) {
            return name;
        }
    }
    return "";
}

// After each frame, on the main thread: notes each state entered, and closes the game once the
// title has been shown for a while (or when it never comes).
void AfterFrame()
{
    ++g_frames;
    const std::string state = CurrentStateName();
    if (g_states.empty() || g_states.back() != state) {
        g_states.push_back(state);
    }
    if (state == "pet-title") {
        ++g_titleFrames;
    }
    if (g_titleFrames >= TITLE_FRAMES || g_frames >= MOST_FRAMES) {
        RequestQuit();
    }
}

} // namespace

// The program as a new player starts it: shipped data in ./data/, an empty save folder.
TEST(GameRun, StartsThroughTheLogoAndTheLoadingToTheTitleAndQuitsCleanly)
{
    TovuTest::TempDir save;
    setenv("TOVU_SAVE_DIR", save.Path().c_str(), 1);

    SetAfterFrameHook(&AfterFrame);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = RunGame();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    SetAfterFrameHook(nullptr);

    EXPECT_EQ(status, 0) << out << err;
    EXPECT_EQ(g_states, (std::vector<std::string>{"logo", "pet-load", "pet-title"})) << out;
    EXPECT_EQ(g_titleFrames, TITLE_FRAMES);
    for (const char* bad : {"Failed to", "Missing value for", "Expected", "Colour stack error"}) {
        EXPECT_EQ(out.find(bad), std::string::npos) << bad << " in:\n" << out;
    }
    EXPECT_NE(out.find("Glue file is enabled."), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(save.Path() / "gs.cfg")) << "player settings written";
    EXPECT_FALSE(std::filesystem::exists(save.Path() / "errors.txt")) << save.Read("errors.txt");
}
