// The profile screens as a player sees them, on the shipped data and the real renderer: the
// choice of profile with one stored name and one new-name button, then the new-player line before
// and after "BOB" is typed.
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/CellPixels.h"
#include "support/ConsoleErrors.h"
#include "support/GameRunInput.h"
#include "support/ProfileTesting.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The logo's 3 s at 30 frames a second, the loading and the screens, with room to spare.
constexpr int MOST_FRAMES = 1200;
// The title's start button and the menu's Play item (once the items have slid in); the choice's
// "new name" button, the second.
constexpr float START_COLUMN = 12.0f;
constexpr float START_ROW = 13.0f;
constexpr int MENU_SETTLED_FRAME = 30;
constexpr float PLAY_COLUMN = 12.5f;
constexpr float PLAY_ROW = 5.0f;
constexpr float NEW_NAME_ROW = 4.0f + 2.3f;
// The new-player screen: the empty line is measured, B, O, B are typed, and the line is
// measured again.
constexpr int EMPTY_LINE_FRAME = 5;
constexpr int TYPED_LINE_FRAME = 12;
// The line's band: the rows between the prompt (row 5) and the error line (row 12.5), all of
// them sky or clouds until letters come.
constexpr float BAND_TOP = 5.5f;
constexpr float BAND_BOTTOM = 12.0f;
// The choice: its buttons have slid into place by this frame. They stand at column 7 (11 x 2),
// row 3 + 2.3 i; with one stored name the second offers a new one and no third is shown. The
// face is measured left of the caption.
constexpr int CHOICE_SETTLED_FRAME = 30;
constexpr float BUTTON_LEFT = 7.0f;
constexpr float ROW_SPACE = 2.3f;
constexpr float FIRST_ROW = 3.0f;

// The shipped letters are orange and yellow; the sky, the clouds and the hearts behind them are
// blue or white.
bool IsLetter(const Rgb& p) { return p.r > p.b + 80; }

struct Seen {
    std::vector<std::string> states;
    // Letter pixels in the line's band, and the columns they span, before and after typing.
    int emptyLetters = -1;
    int typedLetters = -1;
    int typedLeft = -1;
    int typedRight = -1;
    // The choice: the face of the "new name" button, what is seen where a third button would
    // stand, and just left of that place.
    Rgb enabledFace = {};
    Rgb thirdPlace = {};
    Rgb besideThird = {};
};

Seen g_seen;
std::map<std::string, int> g_screenFrames;
int g_frames = 0;

int Width() { return Engine::Instance()->GetViewportWidth(); }
int Height() { return Engine::Instance()->GetViewportHeight(); }

// The average colour over a cell rectangle (columns left to right, rows top to bottom).
Rgb Average(const std::vector<unsigned char>& shot, const float left, const float right, const float top,
            const float bottom)
{
    return TovuTest::Average(TovuTest::PixelsOf(shot, Width(), Height(), {left, right, top, bottom}));
}

// Counts the letter pixels in the line's band; the columns they span go to *left and *right.
int LetterPixels(int* left, int* right)
{
    const std::vector<unsigned char> shot = DrawnAgain();
    int count = 0;
    for (int row = PixelRow(BAND_BOTTOM, Height()); row <= PixelRow(BAND_TOP, Height()); ++row) {
        for (int x = 0; x < Width(); ++x) {
            if (IsLetter(PixelAt(shot, Width(), x, row))) {
                *left = count == 0 || x < *left ? x : *left;
                *right = count == 0 || x > *right ? x : *right;
                ++count;
            }
        }
    }
    return count;
}

void MeasureChoice()
{
    const std::vector<unsigned char> shot = DrawnAgain();
    const auto face = [&shot](const int i) {
        const float top = FIRST_ROW + ROW_SPACE * static_cast<float>(i);
        return Average(shot, BUTTON_LEFT + 0.8f, BUTTON_LEFT + 2.5f, top + 0.7f, top + 1.3f);
    };
    g_seen.enabledFace = face(1);
    g_seen.thirdPlace = face(2);
    const float thirdTop = FIRST_ROW + ROW_SPACE * 2.0f;
    g_seen.besideThird = Average(shot, BUTTON_LEFT - 0.8f, BUTTON_LEFT - 0.4f, thirdTop + 0.7f, thirdTop + 1.3f);
}

// After each frame: the player's way from the title's start button through Play to the choice
// and its "new name" to the new player's name; the screens are measured on the way, then the
// game is closed.
void AfterFrame()
{
    ++g_frames;
    const std::string state = CurrentStateName();
    if (g_seen.states.empty() || g_seen.states.back() != state) {
        g_seen.states.push_back(state);
        g_screenFrames[state] = 0;
    }
    const int frame = ++g_screenFrames[state];
    if (state == "pet-title") {
        switch (frame) {
        case 5: MoveMouseTo(START_COLUMN, START_ROW); break;
        case 7: ClickCell(START_COLUMN, START_ROW, true); break;
        case 8: ClickCell(START_COLUMN, START_ROW, false); break;
        default: break;
        }
    }
    if (state == "pet-main-menu") {
        switch (frame) {
        case MENU_SETTLED_FRAME: MoveMouseTo(PLAY_COLUMN, PLAY_ROW); break;
        case MENU_SETTLED_FRAME + 2: ClickCell(PLAY_COLUMN, PLAY_ROW, true); break;
        case MENU_SETTLED_FRAME + 3: ClickCell(PLAY_COLUMN, PLAY_ROW, false); break;
        default: break;
        }
    }
    if (state == "choose-player") {
        switch (frame) {
        case CHOICE_SETTLED_FRAME:
            MeasureChoice();
            MoveMouseTo(PLAY_COLUMN, NEW_NAME_ROW);
            break;
        case CHOICE_SETTLED_FRAME + 2: ClickCell(PLAY_COLUMN, NEW_NAME_ROW, true); break;
        case CHOICE_SETTLED_FRAME + 3: ClickCell(PLAY_COLUMN, NEW_NAME_ROW, false); break;
        default: break;
        }
    }
    if (state == "get-name") {
        int left = 0;
        int right = 0;
        switch (frame) {
        case EMPTY_LINE_FRAME: g_seen.emptyLetters = LetterPixels(&left, &right); break;
        case EMPTY_LINE_FRAME + 1: TypeKey(SDLK_b); break;
        case EMPTY_LINE_FRAME + 2: TypeKey(SDLK_o); break;
        case EMPTY_LINE_FRAME + 3: TypeKey(SDLK_b); break;
        case TYPED_LINE_FRAME:
            g_seen.typedLetters = LetterPixels(&g_seen.typedLeft, &g_seen.typedRight);
            RequestQuit();
            break;
        default: break;
        }
    }
    if (g_frames >= MOST_FRAMES) {
        RequestQuit();
    }
}

} // namespace

TEST(ProfileScreens, OneButtonOffersANewNameAndTheTypedNameShowsInItsLine)
{
    const TempDir save;
    save.Write("playernames.cfg", PlayerNamesFile({"ann"}));
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    const std::string& out = run.out;

    EXPECT_EQ(run.status, 0) << out << run.err;
    EXPECT_EQ(g_seen.states, (std::vector<std::string>{"logo", "pet-load", "pet-title", "pet-main-menu", "choose-player",
                                                       "get-name"}))
        << out;

    // No letters in the band while the line is empty; "BOB" puts them there, about the middle.
    EXPECT_EQ(g_seen.emptyLetters, 0);
    EXPECT_GT(g_seen.typedLetters, 200);
    EXPECT_GT(g_seen.typedLeft, Width() / 3);
    EXPECT_LT(g_seen.typedRight, Width() * 2 / 3);

    // The new-name button shows its face; where a second, greyed one stood, the sky shows as it
    // does beside that place.
    const Rgb& enabled = g_seen.enabledFace;
    const Rgb& third = g_seen.thirdPlace;
    const Rgb& beside = g_seen.besideThird;
    EXPECT_TRUE(IsButtonFace(enabled)) << enabled.r << " " << enabled.g << " " << enabled.b;
    EXPECT_FALSE(IsButtonFace(third)) << third.r << " " << third.g << " " << third.b;
    EXPECT_LT(std::abs(third.b - beside.b), 30) << third.b << " beside " << beside.b;

    EXPECT_EQ(ErrorLines(out), std::vector<std::string>{});
}
