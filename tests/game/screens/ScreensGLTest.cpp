// The screens before the zoo as a player sees them, on the shipped data and the real renderer:
// the loading bar part way, the title's backdrop, letters and start button, and the options
// screen's sound switch before and after a click on its item.
#include "core/maths/BoundingSphere.h"
#include "core/maths/Matrix.h"
#include "core/maths/Vec3f.h"
#include "gui/screens/EngineStateProgressBar.h"
#include "gui/screens/EngineStateText.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "scene/solids/SolidComponent.h"
#include "support/ConsoleErrors.h"
#include "support/GameRunInput.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/ScreenProjection.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The logo's 3 s at 30 frames a second, the loading and the screens, with room to spare.
constexpr int MOST_FRAMES = 1200;
// The title's frame measured, before the mouse goes to its start button.
constexpr int TITLE_FRAME = 3;
// The main menu's items have slid into place by this frame; its third, Options, lies at row
// 4 + 2 x 2.3, 11 x 2 from column 7.
constexpr int MENU_SETTLED_FRAME = 30;
constexpr float MENU_COLUMN = 12.5f;
constexpr float OPTIONS_ITEM_ROW = 9.6f;
// Options frames: its items have slid into place by the first; the mouse moves onto the sound
// item then, is pressed and released; by the last the icon has followed.
constexpr int OPTIONS_SETTLED_FRAME = 30;
constexpr int OPTIONS_SWITCHED_FRAME = 36;

// The loading bar of "loadtimer.txt": its fill runs from column 6.2 to 17.8 between rows 12.2
// and 13; the frame's groove shows where the fill has not reached.
constexpr float FILL_LEFT = 6.2f;
constexpr float FILL_RIGHT = 17.8f;
constexpr float FILL_MIDDLE_ROW = 12.6f;
const Rgb GROOVE = {48, 40, 56};
// The title's start button (the screen's place and size) and its text camera, which stands at
// (0, 0, 8) looking along -z; the letters are lifted 1.0 and stood up.
constexpr float START_TOP = 12.0f;
constexpr float START_LEFT = 8.25f;
constexpr float START_WIDTH = 7.75f;
constexpr float START_HEIGHT = 2.0f;
constexpr float START_MIDDLE_COLUMN = START_LEFT + START_WIDTH / 2.0f;
constexpr float START_MIDDLE_ROW = START_TOP + START_HEIGHT / 2.0f;
const Vec3f TEXT_EYE(0, 0, 8);
// The options screen: the sound item (the first, under the menu at top 3, left 7, 11 x 2)
// and the sound row's icon (columns 18.5 to 20.5 from row 3.1). The point of the icon measured
// lies where the crossed-out icon's two strokes meet and the other shows its disc.
constexpr float SOUND_ITEM_COLUMN = 12.5f;
constexpr float SOUND_ITEM_ROW = 4.0f;
constexpr float ICON_POINT_COLUMN = 18.5f + 2.0f * 45.0f / 64.0f;
constexpr float ICON_POINT_ROW = 3.1f + 1.0f;

// The shipped pictures' colours: the bar's warm fill, the letters' orange, the sky's blue, the
// sound icon's disc and the red cross.
bool IsWarm(const Rgb& p) { return p.r > 200 && p.r > p.b + 40; }
bool IsLetterOrange(const Rgb& p) { return p.r > 150 && p.r > p.g + 40 && p.g > p.b + 30; }
bool IsSky(const Rgb& p) { return p.b > 200 && p.b > p.r + 20; }
bool IsDisc(const Rgb& p) { return p.b > p.r + 80; }
bool IsCross(const Rgb& p) { return p.r > p.b + 80; }

struct Seen {
    std::vector<std::string> states;
    // The loading bar: the share filled when it was drawn, the pixel just inside the fill's end
    // and the one just beyond it.
    float filled = -1.0f;
    Rgb insideFill = {};
    Rgb beyondFill = {};
    // The title: along the row through the letters' middle, the share of letter pixels across
    // the word, and the pixels just left and right of it; two points on the start button's
    // face and one beside it.
    float letterShare = -1.0f;
    Rgb leftOfWord = {};
    Rgb rightOfWord = {};
    Rgb buttonLeft = {};
    Rgb buttonRight = {};
    Rgb besideButton = {};
    // The sound icon before and after the click.
    Rgb iconBefore = {};
    Rgb iconAfter = {};
};

Seen g_seen;
int g_frames = 0;
int g_titleFrames = 0;
int g_menuFrames = 0;
int g_optionsFrames = 0;

int Width() { return Engine::Instance()->GetViewportWidth(); }
int Height() { return Engine::Instance()->GetViewportHeight(); }

Rgb CellPixel(const std::vector<unsigned char>& shot, const float column, const float row)
{
    return PixelAt(shot, Width(), PixelColumn(column, Width()), PixelRow(row, Height()));
}

// Once the bar is part way, the frame drawn again (which takes one more loading step) and the
// pixels on both sides of the fill's end as drawn.
void MeasureBar()
{
    auto* bar = dynamic_cast<EngineStateProgressBar*>(Engine::Instance()->GetCurrentState().GetPtr());
    const auto share = [bar] {
        return static_cast<float>(bar->GetProgress()) / static_cast<float>(bar->GetProgressMax());
    };
    if (g_seen.filled >= 0.0f || !bar || share() < 0.2f || share() > 0.6f) {
        return;
    }
    const std::vector<unsigned char> shot = DrawnAgain();
    g_seen.filled = share();
    const float end = FILL_LEFT + (FILL_RIGHT - FILL_LEFT) * g_seen.filled;
    g_seen.insideFill = CellPixel(shot, end - 0.5f, FILL_MIDDLE_ROW);
    g_seen.beyondFill = CellPixel(shot, end + 0.5f, FILL_MIDDLE_ROW);
}

// The letters' middle and half their width on screen, from their bounding sphere as the title
// stands them up in front of its camera.
void MeasureTitle()
{
    auto* title = dynamic_cast<EngineStateText*>(Engine::Instance()->GetCurrentState().GetPtr());
    if (!title || !title->GetText()) {
        return;
    }
    // Measured on a copy: the title keeps its own letters as they are.
    const RCPtr<SolidComponent> letters = title->GetText()->Clone();
    Matrix identity;
    identity.SetIdentity();
    letters->CalcBoundingSphere(identity);
    const BoundingSphere* sphere = letters->GetBoundingSphere();
    const Vec3f& c = sphere->GetCentre();
    // Stood up by a turn of 90 about x: the letters' -z becomes up, their y comes forward.
    const Vec3f middle(c.x, title->GetTextHeight() - c.z, c.y);
    const Vec3f at(0, 0, 0);
    const auto centre = PixelOf(middle, TEXT_EYE, at, Width(), Height());
    const auto left = PixelOf(middle - Vec3f(sphere->GetRadius(), 0, 0), TEXT_EYE, at, Width(), Height());
    const auto right = PixelOf(middle + Vec3f(sphere->GetRadius(), 0, 0), TEXT_EYE, at, Width(), Height());

    const std::vector<unsigned char> shot = DrawnAgain();
    int orange = 0;
    for (int x = left.first; x <= right.first; ++x) {
        orange += IsLetterOrange(PixelAt(shot, Width(), x, centre.second)) ? 1 : 0;
    }
    g_seen.letterShare = static_cast<float>(orange) / static_cast<float>(right.first - left.first + 1);
    g_seen.leftOfWord = PixelAt(shot, Width(), left.first - 4, centre.second);
    g_seen.rightOfWord = PixelAt(shot, Width(), right.first + 4, centre.second);
    const float row = START_TOP + START_HEIGHT * 0.65f;
    g_seen.buttonLeft = CellPixel(shot, START_LEFT + 1.0f, row);
    g_seen.buttonRight = CellPixel(shot, START_LEFT + START_WIDTH - 1.0f, row);
    g_seen.besideButton = CellPixel(shot, START_LEFT - 0.3f, row);
}

Rgb IconPoint() { return CellPixel(DrawnAgain(), ICON_POINT_COLUMN, ICON_POINT_ROW); }

// After each frame: notes each state entered, measures each screen and goes on the player's way
// from the title's start button through the menu's Options item to a click on the
// sound item; then closes the game.
void AfterFrame()
{
    ++g_frames;
    const std::string state = CurrentStateName();
    if (g_seen.states.empty() || g_seen.states.back() != state) {
        g_seen.states.push_back(state);
    }
    if (state == "pet-load") {
        MeasureBar();
    }
    if (state == "pet-title") {
        ++g_titleFrames;
        switch (g_titleFrames) {
        case TITLE_FRAME: MeasureTitle(); break;
        case TITLE_FRAME + 2: MoveMouseTo(START_MIDDLE_COLUMN, START_MIDDLE_ROW); break;
        case TITLE_FRAME + 4: ClickCell(START_MIDDLE_COLUMN, START_MIDDLE_ROW, true); break;
        case TITLE_FRAME + 5: ClickCell(START_MIDDLE_COLUMN, START_MIDDLE_ROW, false); break;
        default: break;
        }
    }
    if (state == "pet-main-menu") {
        ++g_menuFrames;
        switch (g_menuFrames) {
        case MENU_SETTLED_FRAME: MoveMouseTo(MENU_COLUMN, OPTIONS_ITEM_ROW); break;
        case MENU_SETTLED_FRAME + 2: ClickCell(MENU_COLUMN, OPTIONS_ITEM_ROW, true); break;
        case MENU_SETTLED_FRAME + 3: ClickCell(MENU_COLUMN, OPTIONS_ITEM_ROW, false); break;
        default: break;
        }
    }
    if (state == "options") {
        ++g_optionsFrames;
        switch (g_optionsFrames) {
        case OPTIONS_SETTLED_FRAME:
            g_seen.iconBefore = IconPoint();
            MoveMouseTo(SOUND_ITEM_COLUMN, SOUND_ITEM_ROW);
            break;
        case OPTIONS_SETTLED_FRAME + 2: ClickCell(SOUND_ITEM_COLUMN, SOUND_ITEM_ROW, true); break;
        case OPTIONS_SETTLED_FRAME + 3: ClickCell(SOUND_ITEM_COLUMN, SOUND_ITEM_ROW, false); break;
        case OPTIONS_SWITCHED_FRAME:
            g_seen.iconAfter = IconPoint();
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

TEST(Screens, TheBarTheTitleAndTheSoundSwitchShowAsDrawn)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    const std::string& out = run.out;

    EXPECT_EQ(run.status, 0) << out << run.err;
    EXPECT_EQ(g_seen.states, (std::vector<std::string>{"logo", "pet-load", "pet-title", "pet-main-menu", "options"}))
        << out;

    // Part way: the fill's warm stripes left of its end, the frame's dark groove right of it.
    EXPECT_GT(g_seen.filled, 0.2f);
    EXPECT_TRUE(IsWarm(g_seen.insideFill)) << g_seen.insideFill.r << " " << g_seen.insideFill.g << " "
                                           << g_seen.insideFill.b;
    EXPECT_NEAR(g_seen.beyondFill.r, GROOVE.r, 12);
    EXPECT_NEAR(g_seen.beyondFill.g, GROOVE.g, 12);
    EXPECT_NEAR(g_seen.beyondFill.b, GROOVE.b, 12);

    // The title: the orange blocks of the word across its middle row, the sky on both sides of
    // it (not the black of the quad behind), the button's picture filling its rectangle.
    EXPECT_GT(g_seen.letterShare, 0.25f);
    EXPECT_TRUE(IsSky(g_seen.leftOfWord)) << g_seen.leftOfWord.r << " " << g_seen.leftOfWord.g << " "
                                          << g_seen.leftOfWord.b;
    EXPECT_TRUE(IsSky(g_seen.rightOfWord)) << g_seen.rightOfWord.r << " " << g_seen.rightOfWord.g << " "
                                           << g_seen.rightOfWord.b;
    EXPECT_TRUE(IsButtonFace(g_seen.buttonLeft));
    EXPECT_TRUE(IsButtonFace(g_seen.buttonRight));
    EXPECT_TRUE(IsSky(g_seen.besideButton));

    // Options: the sound icon's disc, then, after the click on the sound item, the red cross.
    EXPECT_TRUE(IsDisc(g_seen.iconBefore)) << g_seen.iconBefore.r << " " << g_seen.iconBefore.g << " "
                                           << g_seen.iconBefore.b;
    EXPECT_TRUE(IsCross(g_seen.iconAfter)) << g_seen.iconAfter.r << " " << g_seen.iconAfter.g << " "
                                           << g_seen.iconAfter.b;
    EXPECT_NE(save.Read("gs.cfg").find("sound 0.000000"), std::string::npos) << save.Read("gs.cfg");

    EXPECT_EQ(ErrorLines(out), std::vector<std::string>{});
}
