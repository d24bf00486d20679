// The start button as a player aims at it, on the shipped data and the real renderer from the
// program's start: a click at the title's start button as the demo takes the title's place
// (the player saw the button there a moment before) still opens the main menu, made at once
// and made as a person clicks.
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

using namespace TovuTest;

namespace
{

// The title's 3 s, the main menu's 20 s and a demo each, with room to spare.
constexpr int MOST_FRAMES = 3600;
// The title's start button: 7.75 x 2 from column 8.25, row 12.
constexpr float START_COLUMN = 12.125f;
constexpr float START_ROW = 13.0f;

// How each visit of the demo is clicked, from its first frame.
struct DemoClick {
    const char* how;
    // Frames of the demo at which the mouse moves there, the button goes down and up; the
    // same frame for all three is a click in one instant.
    int moveFrame, downFrame, upFrame;
};
const DemoClick CLICKS[] = {
    {"in one instant on the demo's first frame", 1, 1, 1},
    {"as a person clicks, moving there first", 1, 4, 7},
};

std::vector<std::string> g_states;
int g_frames = 0;
int g_demoVisits = 0;

void ClickTheDemo(const DemoClick& click, const int frame)
{
    if (click.moveFrame == click.downFrame && click.downFrame == click.upFrame) {
        if (frame == click.moveFrame) {
            ClickAtOnce(START_COLUMN, START_ROW);
        }
        return;
    }
    if (frame == click.moveFrame) {
        MoveMouseTo(START_COLUMN, START_ROW);
    } else if (frame == click.downFrame) {
        PressLeftButton(true);
    } else if (frame == click.upFrame) {
        PressLeftButton(false);
    }
}

void AfterFrame()
{
    const std::string state = CurrentStateName();
    static int stateFrames = 0;
    if (g_states.empty() || g_states.back() != state) {
        g_states.push_back(state);
        stateFrames = 0;
        g_demoVisits += state == "pet-demo" ? 1 : 0;
    }
    ++stateFrames;
    if (state == "pet-demo" && g_demoVisits <= static_cast<int>(std::size(CLICKS))) {
        ClickTheDemo(CLICKS[g_demoVisits - 1], stateFrames);
    } else if (state == "pet-main-menu" && g_demoVisits == static_cast<int>(std::size(CLICKS))) {
        Tovu::RequestQuit();
    }
    if (++g_frames >= MOST_FRAMES) {
        Tovu::RequestQuit();
    }
}

} // namespace

TEST(DemoStartButton, AClickWhereTheTitleShowedStartAsTheDemoBeginsOpensTheMainMenu)
{
    const TempDir save;
    const GameRunResult result = RunNewGame(save, &AfterFrame);
    EXPECT_EQ(result.status, 0) << result.err;
    // Left idle, the title gives way to the demo, and so does the main menu.
    const std::vector<std::string> expected = {"logo",     "pet-load",      "pet-title", "pet-demo",
                                               "pet-main-menu", "pet-demo", "pet-main-menu"};
    EXPECT_EQ(g_states, expected) << "clicked " << CLICKS[0].how << ", then " << CLICKS[1].how << "\n"
                                  << result.out;
}
