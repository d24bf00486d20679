// Clicks made as a touch screen or a remote desktop makes them, a press and a release with no
// move before them, on the shipped data and the real renderer from the program's start: the
// title's start button, the main menu's Play and the pause menu's Options each lead on.
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TovuTest;

namespace
{

constexpr int MOST_FRAMES = 2400;
// The title's start button: 7.75 x 2 from column 8.25, row 12.
constexpr float START_COLUMN = 12.125f;
constexpr float START_ROW = 13.0f;
// The main menu's first item, Play, once its items have slid in.
constexpr int MENU_SETTLED_FRAME = 30;
constexpr float PLAY_COLUMN = 12.5f;
constexpr float PLAY_ROW = 5.0f;
// Frames of play before Escape; then the pause menu's second item, Options (10 x 2 from
// column 8, its items 2.125 apart from row 5), once its items have slid in.
constexpr int ESCAPE_FRAME = 60;
constexpr int PAUSE_SETTLED_FRAME = 20;
constexpr float OPTIONS_COLUMN = 13.0f;
constexpr float OPTIONS_ROW = 8.125f;

std::vector<std::string> g_states;
int g_frames = 0;

void AfterFrame()
{
    const std::string state = CurrentStateName();
    if (g_states.empty() || g_states.back() != state) {
        g_states.push_back(state);
    }
    static int stateFrames = 0;
    static std::string last;
    stateFrames = state == last ? stateFrames + 1 : 1;
    last = state;
    if (state == "pet-title" && stateFrames == 5) {
        ClickAtOnce(START_COLUMN, START_ROW);
    } else if (state == "pet-main-menu" && stateFrames == MENU_SETTLED_FRAME) {
        ClickAtOnce(PLAY_COLUMN, PLAY_ROW);
    } else if (state == "get-name") {
        WalkIntoTheZoo(state);
    } else if (state == "pet-main" && stateFrames == ESCAPE_FRAME) {
        PressKey(SDLK_ESCAPE, true);
        PressKey(SDLK_ESCAPE, false);
    } else if (state == "pet-paused" && stateFrames == PAUSE_SETTLED_FRAME) {
        ClickAtOnce(OPTIONS_COLUMN, OPTIONS_ROW);
    } else if (state == "options") {
        Tovu::RequestQuit();
    }
    if (++g_frames >= MOST_FRAMES) {
        Tovu::RequestQuit();
    }
}

} // namespace

TEST(SameInstantClicks, TheTitlesStartTheMenusPlayAndThePausesOptionsEachLeadOn)
{
    const TempDir save;
    const GameRunResult result = RunNewGame(save, &AfterFrame);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> expected = {"logo",      "pet-load", "pet-title",  "pet-main-menu", "get-name",
                                               "pet-start", "pet-main", "pet-paused", "options"};
    EXPECT_EQ(g_states, expected) << result.out;
}
