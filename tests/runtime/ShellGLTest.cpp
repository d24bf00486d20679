/*
 * Sends keys, frames, quit requests and start-up sizes through the shell's free functions and
 * checks what reaches the engine's current state. InputLogState is that state: its callbacks
 * become lines of text, which a test compares in order after driving the shell. ShellTest opens a
 * small GL window and makes the state current before the test body, then takes renderer and window
 * down after it. The last two tests open no window and work on the same Engine singleton directly.
 */
#include "platform/Window.h"
#include "render/gl/TovuGL.h"
#include "render/gl/TovuGLOpenGL.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "runtime/Shell.h"
#include "runtime/SpecialEvent.h"
#include "support/ScreenPixel.h"
#include "support/WindowManagerClose.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;

namespace
{

// Records what the shell's key mapping hands to the current state.
class InputLogState : public EngineState
{
public:
    void OnKey(int code, bool down) override { Log("key " + std::to_string(code), down); }
    void OnRedButton(bool down) override { Log("red", down); }
    void OnLeftKey(bool down) override { Log("left", down); }
    void OnRightKey(bool down) override { Log("right", down); }
    void OnUpKey(bool down) override { Log("up", down); }
    void OnDownKey(bool down) override { Log("down", down); }
    void OnSpecialEvent(SpecialEvent* event) override
    {
        if (auto* paste = dynamic_cast<SpecialEventPaste*>(event)) {
            log.push_back("paste " + paste->GetText());
        }
    }
    void OnQuit() override { log.push_back("quit"); }

    std::vector<std::string> log;

private:
    void Log(const std::string& what, bool down) { log.push_back(what + (down ? " down" : " up")); }
};

class ShellTest : public ::testing::Test
{
protected:
    // If the window cannot be opened, the assertion ends SetUp and GoogleTest skips the test body
    // but still runs TearDown, so no body meets a null state.
    void SetUp() override
    {
        bool fullscreen = false;
        ASSERT_TRUE(Os::CreateGLWindow("Tovu Critterden", kWidth, kHeight, 32, fullscreen));
        state = new InputLogState;
        Engine::Instance()->AddState("shell-test", state.GetPtr());
        Engine::Instance()->ChangeState("shell-test", StateChange::NOW_FADE_IN);
    }
    // A test's renderer goes before its window's context does, whether its checks passed or not.
    void TearDown() override
    {
        // The test's local RCPtr ended with its body, so what is given up here is the reference
        // handed to SetImpl. Tests that set no renderer pass through here too.
        TovuGL::SetImpl(nullptr);
        Os::KillGLWindow();
    }

    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    RCPtr<InputLogState> state;
};

} // namespace

TEST_F(ShellTest, KeyTableReachesTheEngineByRow)
{
    struct Row {
        int code;
        bool down;
        std::vector<std::string> expected;
    };
    // The rows run in order and share the shell's Ctrl flag, so 17 has to go up again before the
    // 86 rows; with it still down, 86 would paste.
    const Row rows[] = {
        {17, true, {}},                 // Ctrl only sets its flag
        {17, false, {}},
        {32, true, {"red down"}},       // Space is the red button
        {32, false, {"red up"}},
        {37, true, {"left down"}},
        {37, false, {"left up"}},
        {38, true, {"up down"}},
        {38, false, {"up up"}},
        {39, true, {"right down"}},
        {39, false, {"right up"}},
        {40, true, {"down down"}},
        {40, false, {"down up"}},
        {65, true, {"key 65 down"}},    // any other key passes as itself
        {65, false, {"key 65 up"}},
        {86, true, {"key 86 down"}},    // V without Ctrl is an ordinary key
        {86, false, {"key 86 up"}},
    };
    // Let the fade-in of the switch end so that button events are not dropped.
    for (int i = 0; i < 80 && Engine::Instance()->IsInTransition(); ++i) {
        // At most 80 steps of 1/30 s are tried, about 2.7 s of game time, so a fade that never
        // ends fails the assertion below instead of hanging.
        Engine::Instance()->SetTime(Engine::Instance()->GetTime() + 1.0 / 30);
        Engine::Instance()->UpdateFade();
        Engine::Instance()->PopColour();
    }
    ASSERT_FALSE(Engine::Instance()->IsInTransition());
    for (const Row& row : rows) {
        state->log.clear();
        if (row.down) {
            OnKeyDown(row.code);
        } else {
            OnKeyUp(row.code);
        }
        EXPECT_EQ(state->log, row.expected) << "code " << row.code << (row.down ? " down" : " up");
    }
}

// While Ctrl is down, 86 going down sends the clipboard text in place of the key. Its release
// still passes, which gives "key 86 up" with no down before it. After 17 is released, 86 is an
// ordinary key again.
TEST_F(ShellTest, CtrlVPastesAndSendsNoKeyDown)
{
    ASSERT_EQ(SDL_SetClipboardText("Nibbles"), 0);
    state->log.clear();
    OnKeyDown(17);
    OnKeyDown(86);
    OnKeyUp(86);
    OnKeyUp(17);
    OnKeyDown(86);
    const std::vector<std::string> expected = {"paste Nibbles", "key 86 up", "key 86 down"};
    EXPECT_EQ(state->log, expected);
}

TEST_F(ShellTest, FramesDrawTheStatesClearColourAndAdvanceTime)
{
    RCPtr<TovuGLOpenGL> renderer(new TovuGLOpenGL);
    renderer->SetSwapFunction(&Os::SwapGLWindow);
    TovuGL::SetImpl(RCPtr<TovuGLImpl>(renderer.GetPtr()));
    InitRendererView(kWidth, kHeight);
    Engine::Instance()->SetClearColour(0.0f, 0.5f, 1.0f);

    // Game time moves by one fixed step a frame, however long the frame took.
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        RenderFrame();
        times.push_back(Engine::Instance()->GetTime());
    }
    const double step = times[1] - times[0];
    EXPECT_GT(step, 0.0);
    for (size_t i = 2; i < times.size(); ++i) {
        EXPECT_NEAR(times[i] - times[i - 1], step, 1e-9);
    }

    // Drawn by hand and read back with no swap called in between, because a swap leaves the back
    // buffer's content undefined.
    TovuGL::BeginScene();
    Engine::Instance()->Draw();
    std::vector<unsigned char> pixels(kWidth * kHeight * 3);
    TovuGL::GetScreenshot(pixels.data(), kWidth, kHeight);
    const TovuTest::Rgb centre = TovuTest::PixelAt(pixels, kWidth, kWidth / 2, kHeight / 2);
    EXPECT_EQ(centre.r, 0);
    // 0.5 * 255 is 127.5, which may be rounded either way, so both 127 and 128 must pass.
    EXPECT_NEAR(centre.g, 128, 1);
    EXPECT_EQ(centre.b, 255);
}

// Ends the loop of a test whose close request never arrived, so that it fails instead of hanging.
constexpr int MOST_FRAMES = 600;
int g_framesRun = 0;

void QuitAfterManyFrames()
{
    if (++g_framesRun == MOST_FRAMES) {
        RequestQuit();
    }
}

TEST_F(ShellTest, WindowManagerCloseTellsTheStateOnceAndEndsTheLoop)
{
    RCPtr<TovuGLOpenGL> renderer(new TovuGLOpenGL);
    renderer->SetSwapFunction(&Os::SwapGLWindow);
    TovuGL::SetImpl(RCPtr<TovuGLImpl>(renderer.GetPtr()));
    InitRendererView(kWidth, kHeight);
    state->log.clear();
    ASSERT_TRUE(TovuTest::SendWindowManagerClose());

    SetAfterFrameHook(&QuitAfterManyFrames);
    RunMessageLoop();
    SetAfterFrameHook(nullptr);
    // The fallback's RequestQuit would log "quit" as well, so the log cannot tell the two ways out
    // apart; a count below 600 can.
    EXPECT_LT(g_framesRun, MOST_FRAMES) << "the close request never arrived";
    EXPECT_EQ(state->log, std::vector<std::string>{"quit"});
}

TEST(ShellStartUp, WindowSizesBelowSixtyFourBecomeSixtyFour)
{
    struct Case {
        const char* x;
        const char* y;
        int width;
        int height;
    };
    const Case cases[] = {{"640", "480", 640, 480}, {"10", "63", 64, 64}, {"", "-5", 64, 64}};
    for (const Case& c : cases) {
        // Both pairs of keys get the same values, so one expected size serves both passes of the
        // inner loop. The limit works on each side by itself: 63 is raised to 64, while 480 stays.
        Engine::Instance()->SetConfigValue("game_x", c.x);
        Engine::Instance()->SetConfigValue("game_y", c.y);
        Engine::Instance()->SetConfigValue("fs_game_x", c.x);
        Engine::Instance()->SetConfigValue("fs_game_y", c.y);
        for (bool fullscreen : {false, true}) {
            int width = 0;
            int height = 0;
            GetStartWindowSize(fullscreen, &width, &height);
            EXPECT_EQ(width, c.width) << c.x;
            EXPECT_EQ(height, c.height) << c.y;
        }
    }
}

// No frame or loop runs here: RequestQuit itself calls the current state's OnQuit, and the flag is
// already set when it returns.
TEST(ShellQuit, CloseTellsTheCurrentStateAndEndsTheLoop)
{
    RCPtr<InputLogState> state(new InputLogState);
    Engine::Instance()->AddState("shell-quit", state.GetPtr());
    Engine::Instance()->ChangeState("shell-quit", StateChange::NOW_FADE_IN);
    RequestQuit();
    EXPECT_TRUE(IsQuitRequested());
    EXPECT_EQ(state->log, std::vector<std::string>{"quit"});
}
