/*
 * Runs the whole game inside a test and plays it through SDL's event queue. RunNewGame prepares
 * the save folder and the settings, then blocks in RunGame while the test's hook sends input and
 * finally asks to quit. StepIntoPlay is a body for such a hook: it walks through the menus by
 * frame counts and hands over once play has begun. All mouse input shares one remembered position
 * and one mouse number, and an event filter drops the rest.
 */
#include "support/GameRunInput.h"

#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "runtime/Shell.h"
#include "support/ScreenCells.h"
#include "support/UnpacedFrames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

using namespace Tovu;

namespace TovuTest
{

namespace
{

// The mouse the test's events come from; the window system's carry the real mouse's number.
constexpr Uint32 TEST_MOUSE = 0x7e57;

// Returning 0 drops the event. Only motion and buttons are judged by their mouse; keys, window
// events and the wheel pass.
int OnlyTheTestsMouse(void* /*unused*/, SDL_Event* event)
{
    switch (event->type) {
    case SDL_MOUSEMOTION: return event->motion.which == TEST_MOUSE ? 1 : 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event->button.which == TEST_MOUSE ? 1 : 0;
    default: return 1;
    }
}

// Setting a filter discards the events waiting, so it is set once, before the first mouse
// event of the test is sent.
void KeepTheMouseToTheTest()
{
    SDL_EventFilter filter = nullptr;
    void* data = nullptr;
    // Looks up the filter in place and sets it only when it is missing or another one, so later
    // mouse events do not empty the queue again.
    if (!SDL_GetEventFilter(&filter, &data) || filter != &OnlyTheTestsMouse) {
        SDL_SetEventFilter(&OnlyTheTestsMouse, nullptr);
    }
}

// Where the test's mouse is: a button event carries it, as the window system's do.
int g_mouseX = 0;
int g_mouseY = 0;

// The test's mouse to (x, y), counted from the window's top left.
void PushMotion(const int x, const int y)
{
    KeepTheMouseToTheTest();
    g_mouseX = x;
    g_mouseY = y;
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = TEST_MOUSE;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
}

} // namespace

// The hook is a plain function pointer without data, so a test keeps its progress in statics or
// globals. The given settings follow the fixed lines in the file.
GameRunResult RunNewGame(const TempDir& save, void (*afterFrame)(), const std::string& settings, const bool realTime)
{
    setenv("TOVU_SAVE_DIR", save.Path().c_str(), 1);
    save.Write("gs.cfg", "11\nfullscreen n\nmusic 1.000000\nsound 1.000000\n" + settings);
    SetAfterFrameHook(afterFrame);
    // Declared at function level so that, once made, it lasts for the whole run and not just for
    // the if block.
    std::optional<UnpacedFrames> unpaced;
    if (!realTime) {
        unpaced.emplace();
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    GameRunResult result;
    result.status = RunGame();
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    // Cleared so that a later run in this process does not call this test's function.
    SetAfterFrameHook(nullptr);
    return result;
}

void WalkIntoTheZoo(const std::string& state)
{
    // One count per state, kept for the life of the process: frame 7 of "pet-title" is the seventh
    // call with that name, not the seventh frame of the run, and coming back to a state goes on
    // from its old count.
    static std::map<std::string, int> screenFrames;
    const int frame = ++screenFrames[state];
    if (state == "pet-title") {
        switch (frame) {
        // The pointer arrives two frames before the press, and the release follows a frame after
        // it, so the game sees each in a frame of its own.
        case 5: MoveMouseTo(12.0f, 13.0f); break;
        case 7: ClickCell(12.0f, 13.0f, true); break;
        case 8: ClickCell(12.0f, 13.0f, false); break;
        default: break;
        }
    }
    if (state == "pet-main-menu") {
        switch (frame) {
        case 30: MoveMouseTo(12.5f, 5.0f); break;
        case 32: ClickCell(12.5f, 5.0f, true); break;
        case 33: ClickCell(12.5f, 5.0f, false); break;
        default: break;
        }
    }
    if (state == "get-name") {
        switch (frame) {
        case 5: TypeKey(SDLK_b); break;
        case 6: TypeKey(SDLK_o); break;
        case 7: TypeKey(SDLK_b); break;
        case 8: TypeKey(SDLK_RETURN); break;
        default: break;
        }
    }
}

void StepIntoPlay(int* frames, void (*playFrame)(), const int mostFrames)
{
    const std::string state = CurrentStateName();
    WalkIntoTheZoo(state);
    if (state == "pet-main") {
        playFrame();
    }
    // Counts every call, menus included, so a run that never reaches play ends as well. With
    // mostFrames 600 and a counter starting at 0, the 600th call asks to quit.
    if (++*frames >= mostFrames) {
        RequestQuit();
    }
}

void PressKey(const SDL_Keycode code, const bool down)
{
    // Zeroed first, so apart from the type and the key code the event carries no modifiers,
    // scancode or repeat.
    SDL_Event key = {};
    key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    key.key.keysym.sym = code;
    SDL_PushEvent(&key);
}

void TypeKey(const SDL_Keycode code)
{
    // Both events are queued together, with no frame in between.
    PressKey(code, true);
    PressKey(code, false);
}

void MoveMouseTo(const float column, const float row)
{
    const Engine* engine = Engine::Instance();
    PushMotion(MouseX(column, engine->GetViewportWidth()), MouseY(row, engine->GetViewportHeight()));
}

void MoveMouseToPixel(const int column, const int row)
{
    // Rows here count from the bottom, while SDL counts from the top: in a viewport 480 high, row
    // 0 becomes y 479.
    PushMotion(column, Engine::Instance()->GetViewportHeight() - 1 - row);
}

void PressLeftButton(const bool down)
{
    KeepTheMouseToTheTest();
    SDL_Event button = {};
    button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.which = TEST_MOUSE;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // The place comes from the last motion or ClickAtOnce, so a press without either lands at (0,
    // 0).
    button.button.x = g_mouseX;
    button.button.y = g_mouseY;
    SDL_PushEvent(&button);
}

void ClickCell(const float column, const float row, const bool down)
{
    MoveMouseTo(column, row);
    PressLeftButton(down);
}

void ClickAtOnce(const float column, const float row)
{
    const Engine* engine = Engine::Instance();
    // Only the remembered position changes and no motion is sent: the game learns the place from
    // the button events alone, with press and release queued together.
    g_mouseX = MouseX(column, engine->GetViewportWidth());
    g_mouseY = MouseY(row, engine->GetViewportHeight());
    PressLeftButton(true);
    PressLeftButton(false);
}

std::string CurrentStateName()
{
    const RCPtr<EngineState> current = Engine::Instance()->GetCurrentState();
    for (const auto& [name, state] : Engine::Instance()->GetStates()) {
        if (state == current) {
            return name;
        }
    }
    // Reached when the current state is registered under no name.
    return "";
}

std::vector<unsigned char> DrawnAgain()
{
    Engine* engine = Engine::Instance();
    const int width = engine->GetViewportWidth();
    const int height = engine->GetViewportHeight();
    // No time passes: what moves by the frame time as it is drawn (a scrolling texture) is
    // drawn where the frame drew it. The next frame's time step is measured from the same time.
    engine->SetTime(engine->GetTime());
    TovuGL::BeginScene();
    engine->Draw();
    // Three bytes a pixel, so 640 by 480 takes 921600. The cast comes first so that the product is
    // worked out in size_t, not int.
    std::vector<unsigned char> shot(static_cast<std::size_t>(width) * height * 3);
    TovuGL::GetScreenshot(shot.data(), width, height);
    return shot;
}

} // namespace TovuTest
