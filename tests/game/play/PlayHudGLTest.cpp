// The heads-up display in play as a player sees it, on the shipped data and the real renderer:
// the counters top right, then a hint and two heads-up buttons set, the box typing the hint
// over the hidden row, and the row once a click has closed the box.
#include "core/maths/Vec3f.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/ConsoleErrors.h"
#include "support/GameRunInput.h"
#include "support/CellPixels.h"
#include "support/GameRunSuite.h"
#include "support/HudTesting.h"
#include "support/ParkedPets.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/TempDir.h"
#include "support/TodayAt.h"
#include "zoo/view/HudMenu.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetCounters.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of play, at 30 a second, the sky's clock at noon. The zoo's pets are parked on the
// first, so that none walks up to the avatar and opens its hint. The welcome hint, typed out,
// is read and clicked away at the second. The avatar has landed and the play camera has
// lowered its gaze and settled by the third, when the counters are measured
// and the counts raised; at the fourth they are measured again, and the hint and two buttons are
// set; the hint's 48 characters are typed by the fifth, which is measured and clicked; the box
// has shrunk and the row slid in by the sixth, measured, when the mouse goes onto the first
// button, pressed and released over the next frames; the test ends the program at the last.
constexpr int PETS_PARKED_FRAME = 1;
constexpr int WELCOME_READ_FRAME = 200;
constexpr int STANDING_FRAME = 250;
constexpr int SET_FRAME = STANDING_FRAME + 2;
constexpr int TYPED_FRAME = SET_FRAME + 60;
constexpr int ROW_FRAME = TYPED_FRAME + 15;
constexpr int LAST_FRAME = ROW_FRAME + 15;
Tovu::Timestamp Noon() { return TodayAt(12); }
// The logo's 3 s, the loading and the screens, with room to spare.
constexpr int MOST_FRAMES = 1300;
const char* const HINT = "Welcome to the zoo!$Walk up to a pet to meet it.";
// What the test adds to the counts between the counters' two pictures.
constexpr int MORE_HEARTS = 88;
constexpr int MORE_PETS = 12;

// The places, in screen cells, from the loaded settings and the code's fixed sizes: the hint
// box ("tutorial-top", -left, -bottom, -right), its first line's band (the page's two lines
// centred 0.75 apart on the middle of the box between its gloss, the top 28% of its picture, and
// its rim, the bottom 7%, raised by "tut-y-adjust"), the heads-up row
// ("hud-button-y", buttons 7 x 1.5, two of them centred on 12.5), the counters (the heart 2 x
// 1.4 at row 0.3, the critter face 2 x 2 below it, both from "vnx-heart-x") and the Esc button.
constexpr float LINE_SPACE = 0.75f;
constexpr float GLOSS_SHARE = 0.28f;
constexpr float RIM_SHARE = 0.07f;
constexpr float BUTTON_WIDTH = 7.0f;
constexpr float BUTTON_HEIGHT = 1.5f;
constexpr float ROW_CENTRE = 12.5f;
constexpr float FIRST_BUTTON_LEFT = ROW_CENTRE - BUTTON_WIDTH;
constexpr float HEART_TOP = 0.3f;
constexpr float HEART_BOTTOM = 1.7f;
constexpr float FACE_BOTTOM = 3.7f;

struct Layout {
    float boxTop = 0.0f;
    float boxLeft = 0.0f;
    float boxBottom = 0.0f;
    float boxRight = 0.0f;
    float firstLineTop = 0.0f;
    float rowTop = 0.0f;
    float countersLeft = 0.0f;
};

Layout LoadedLayout()
{
    Engine* engine = Engine::Instance();
    Layout layout;
    layout.boxTop = engine->GetConfigFloat("tutorial-top");
    layout.boxLeft = engine->GetConfigFloat("tutorial-left");
    layout.boxBottom = engine->GetConfigFloat("tutorial-bottom");
    layout.boxRight = engine->GetConfigFloat("tutorial-right");
    const float height = layout.boxBottom - layout.boxTop;
    const float middle = (layout.boxTop + height * GLOSS_SHARE + layout.boxBottom - height * RIM_SHARE) * 0.5f;
    layout.firstLineTop = engine->GetConfigFloat("tut-y-adjust") + middle - LINE_SPACE;
    layout.rowTop = engine->GetConfigFloat("hud-button-y");
    layout.countersLeft = engine->GetConfigFloat("vnx-heart-x");
    return layout;
}

int Width() { return Engine::Instance()->GetViewportWidth(); }
int Height() { return Engine::Instance()->GetViewportHeight(); }

// The box's face right of the text and above its close button; the band under the box where
// the row's buttons reach; a button's face left of its caption and its caption's band.
Cells BoxFace(const Layout& at)
{
    return {at.boxRight - 3.0f, at.boxRight - 1.0f, at.boxTop + 0.9f, at.boxTop + 2.4f};
}
Cells BelowTheBox(const Layout& at)
{
    return {FIRST_BUTTON_LEFT + 0.5f, FIRST_BUTTON_LEFT + 2.0f * BUTTON_WIDTH - 0.5f, at.boxBottom + 0.15f,
            at.boxBottom + 0.4f};
}
Cells ButtonFace(const Layout& at, const int i)
{
    const float left = FIRST_BUTTON_LEFT + BUTTON_WIDTH * static_cast<float>(i);
    return {left + 0.8f, left + 1.8f, at.rowTop + 0.7f, at.rowTop + 1.1f};
}
Cells Caption(const Layout& at, const int i)
{
    const float left = FIRST_BUTTON_LEFT + BUTTON_WIDTH * static_cast<float>(i);
    return {left + 2.0f, left + BUTTON_WIDTH - 2.0f, at.rowTop + 0.75f, at.rowTop + BUTTON_HEIGHT - 0.1f};
}
Cells FirstLine(const Layout& at)
{
    return {at.boxLeft + 0.5f, at.boxRight - 0.5f, at.firstLineTop, at.firstLineTop + LINE_SPACE};
}
Cells Heart(const Layout& at) { return {at.countersLeft, at.countersLeft + 2.0f, HEART_TOP, HEART_BOTTOM}; }
Cells Face(const Layout& at) { return {at.countersLeft, at.countersLeft + 2.0f, HEART_BOTTOM, FACE_BOTTOM}; }

// The pixels of a cell rectangle of the picture, row by row.
std::vector<Rgb> PixelsOf(const std::vector<unsigned char>& shot, const Cells& cells)
{
    return TovuTest::PixelsOf(shot, Width(), Height(), cells);
}

// The box's face, red and brown, is neither the grass nor the black beyond the yard.
bool IsWarm(const Rgb& p) { return p.r > p.g && p.r > p.b + 40; }

// The captions and the hint are white; the grass, the box's face and the buttons' are not.
bool IsWhite(const Rgb& p) { return p.r > 215 && p.g > 215 && p.b > 215; }

int WhitePixels(const std::vector<Rgb>& pixels)
{
    int n = 0;
    for (const Rgb& p : pixels) {
        n += IsWhite(p) ? 1 : 0;
    }
    return n;
}

// How many pixels are near the colour: the heart's red, the critter's orange.
int PixelsNear(const std::vector<Rgb>& pixels, const Rgb& colour)
{
    int n = 0;
    for (const Rgb& p : pixels) {
        n += std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) < 40 ? 1 : 0;
    }
    return n;
}
const Rgb HEART_RED = {236, 66, 96};
const Rgb CRITTER_ORANGE = {250, 160, 62};

// How many pixels differ clearly between two pictures of the same cells.
int Changed(const std::vector<Rgb>& before, const std::vector<Rgb>& after)
{
    int n = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        n += std::abs(before[i].r - after[i].r) + std::abs(before[i].g - after[i].g) +
                         std::abs(before[i].b - after[i].b) >
                     60
                 ? 1
                 : 0;
    }
    return n;
}

bool Near(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 12; }

std::string Text(const Rgb& p)
{
    return std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b);
}

// What each measured frame showed.
struct Picture {
    Rgb boxFace = {};
    Rgb belowTheBox = {};
    Rgb buttonFace[2] = {};
    Rgb escFace = {};
    int firstLineWhite = -1;
    int captionWhite[2] = {-1, -1};
    std::vector<Rgb> heart;
    std::vector<Rgb> face;
};

struct Seen {
    std::vector<std::string> states;
    Layout layout;
    bool hasRecord = false;
    Picture plain;
    Picture counted;
    Picture typed;
    Picture row;
    // The first line's white pixels and the columns they span.
    int lineLeft = -1;
    int lineRight = -1;
    // The buttons' commands' runs after the click on the first, and the avatar's move meanwhile.
    int feedRuns = -1;
    int washRuns = -1;
    float avatarMoved = -1.0f;
};

// The run's own state, between its frames.
Seen g_seen;
int g_frames = 0;
int g_playFrames = 0;
RCPtr<CountingCommand> g_feed;
RCPtr<CountingCommand> g_wash;
Vec3f g_avatarAtClick;
std::vector<int> g_pets;

Picture Measure()
{
    const Layout& at = g_seen.layout;
    const std::vector<unsigned char> shot = DrawnAgain();
    Picture picture;
    // Bubbles float over the yard where the box goes.
    picture.boxFace = Typical(PixelsOf(shot, BoxFace(at)));
    picture.belowTheBox = Average(PixelsOf(shot, BelowTheBox(at)));
    for (int i = 0; i < 2; ++i) {
        picture.buttonFace[i] = Average(PixelsOf(shot, ButtonFace(at, i)));
        picture.captionWhite[i] = WhitePixels(PixelsOf(shot, Caption(at, i)));
    }
    picture.escFace = Average(PixelsOf(shot, ESC_BUTTON_FACE));
    picture.firstLineWhite = WhitePixels(PixelsOf(shot, FirstLine(at)));
    picture.heart = PixelsOf(shot, Heart(at));
    picture.face = PixelsOf(shot, Face(at));
    return picture;
}

// The columns (in pixels) the first line's white pixels span.
void MeasureLineSpan()
{
    const Cells line = FirstLine(g_seen.layout);
    const std::vector<unsigned char> shot = DrawnAgain();
    for (int row = PixelRow(line.bottom, Height()); row <= PixelRow(line.top, Height()); ++row) {
        for (int x = PixelColumn(line.left, Width()); x <= PixelColumn(line.right, Width()); ++x) {
            if (IsWhite(PixelAt(shot, Width(), x, row))) {
                g_seen.lineLeft = g_seen.lineLeft < 0 || x < g_seen.lineLeft ? x : g_seen.lineLeft;
                g_seen.lineRight = x > g_seen.lineRight ? x : g_seen.lineRight;
            }
        }
    }
}

void Play()
{
    ++g_playFrames;
    HudMenu* menu = HudMenu::Instance();
    const Layout& at = g_seen.layout;
    switch (g_playFrames) {
    case PETS_PARKED_FRAME:
        g_seen.layout = LoadedLayout();
        g_pets = PetsInRoom(0);
        FilePets(g_pets, PARKING_ROOM);
        break;
    case WELCOME_READ_FRAME:
        ClickCell(at.boxLeft + 4.0f, at.boxTop + 1.0f, true);
        ClickCell(at.boxLeft + 4.0f, at.boxTop + 1.0f, false);
        break;
    case STANDING_FRAME:
        g_seen.plain = Measure();
        if (PetPlayerInfo* record = GetPetPlayerInfo(0)) {
            g_seen.hasRecord = true;
            record->AddHearts(MORE_HEARTS);
        }
        for (int i = 0; i < MORE_PETS; ++i) {
            CountHatchedHerbivore();
        }
        break;
    case SET_FRAME:
        g_seen.counted = Measure();
        g_feed = new CountingCommand;
        g_wash = new CountingCommand;
        menu->SetButton(0, "Feed", RCPtr<PetCommand>(g_feed.GetPtr()));
        menu->SetButton(1, "Wash", RCPtr<PetCommand>(g_wash.GetPtr()));
        TutorialBox::Instance()->AddText(HINT);
        break;
    case TYPED_FRAME:
        g_seen.typed = Measure();
        MeasureLineSpan();
        // On the box, away from its close button: the page is whole, so the click closes it.
        ClickCell(at.boxLeft + 4.0f, at.boxTop + 1.0f, true);
        ClickCell(at.boxLeft + 4.0f, at.boxTop + 1.0f, false);
        break;
    case ROW_FRAME:
        g_seen.row = Measure();
        MoveMouseTo(ButtonFace(at, 0).left, ButtonFace(at, 0).top);
        break;
    case ROW_FRAME + 2:
        if (PetPlayer* avatar = GetPlayerObject(0)) {
            g_avatarAtClick = avatar->GetPosition();
        }
        ClickCell(ButtonFace(at, 0).left, ButtonFace(at, 0).top, true);
        break;
    case ROW_FRAME + 3: ClickCell(ButtonFace(at, 0).left, ButtonFace(at, 0).top, false); break;
    case LAST_FRAME:
        g_seen.feedRuns = g_feed ? g_feed->runs : -1;
        g_seen.washRuns = g_wash ? g_wash->runs : -1;
        if (PetPlayer* avatar = GetPlayerObject(0)) {
            g_seen.avatarMoved = (avatar->GetPosition() - g_avatarAtClick).Length();
        }
        // The saved zoo keeps the pets in the yard.
        FilePets(g_pets, 0);
        RequestQuit();
        break;
    default: break;
    }
}

void AfterFrame()
{
    ++g_frames;
    const std::string state = CurrentStateName();
    if (g_seen.states.empty() || g_seen.states.back() != state) {
        g_seen.states.push_back(state);
    }
    WalkIntoTheZoo(state);
    if (state == "pet-main") {
        Play();
    }
    if (g_frames >= MOST_FRAMES) {
        RequestQuit();
    }
}

// A bubble floating over the yard may glint white in a few pixels; a line of text is hundreds.
constexpr int GLINT = 12;

} // namespace

// One run of the program, at noon, serves every check.
class PlayHud : public GameRunSuite<&AfterFrame, &Noon>
{
protected:
    // Each check looks at a frame of play up to the last.
    void SetUp() override
    {
        ASSERT_FALSE(g_seen.states.empty()) << Run().out << Run().err;
        ASSERT_EQ(g_seen.states.back(), "pet-main") << Run().out;
        ASSERT_GE(g_playFrames, LAST_FRAME);
    }

    static const Picture& Plain() { return g_seen.plain; }
    static const Picture& Typed() { return g_seen.typed; }
    static const Picture& Row() { return g_seen.row; }
};

TEST_F(PlayHud, TheProgramEndsWellWithoutErrorsOrHudMenuComplaints)
{
    EXPECT_EQ(Run().status, 0) << Run().out << Run().err;
    EXPECT_EQ(ErrorLines(Run().out), std::vector<std::string>{});
    EXPECT_EQ(Run().out.find("HUD menu:"), std::string::npos) << Run().out;
}

// The counters: the heart and the critter face top right, the counts on them drawn anew when
// they change.
TEST_F(PlayHud, TheHeartCounterIsTheHeartsRedTopRight)
{
    ASSERT_TRUE(g_seen.hasRecord);
    const int heartPixels = static_cast<int>(Plain().heart.size());
    EXPECT_GT(PixelsNear(Plain().heart, HEART_RED) * 4, heartPixels) << "of " << heartPixels;
}

TEST_F(PlayHud, ThePetCounterIsTheCrittersOrangeBelowTheHeart)
{
    ASSERT_TRUE(g_seen.hasRecord);
    const int facePixels = static_cast<int>(Plain().face.size());
    EXPECT_GT(PixelsNear(Plain().face, CRITTER_ORANGE) * 8, facePixels) << "of " << facePixels;
}

TEST_F(PlayHud, TheCountsAreDrawnAnewWhenTheyChange)
{
    ASSERT_TRUE(g_seen.hasRecord);
    EXPECT_GT(Changed(Plain().heart, g_seen.counted.heart), 40) << "the hearts' count";
    EXPECT_GT(Changed(Plain().face, g_seen.counted.face), 40) << "the pets' count";
}

// No hint, no buttons: the yard where the box and the row go, the Esc button's face.
TEST_F(PlayHud, WithoutAHintTheYardShowsWhereTheBoxGoes)
{
    EXPECT_LT(Plain().firstLineWhite, GLINT);
    EXPECT_FALSE(IsWarm(Plain().boxFace)) << Text(Plain().boxFace);
}

TEST_F(PlayHud, WithoutButtonsNoCaptionShowsInTheRow)
{
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(Plain().captionWhite[i], GLINT) << "button " << i;
    }
}

TEST_F(PlayHud, WithoutAHintTheEscButtonShowsItsFace)
{
    EXPECT_TRUE(IsButtonFace(Plain().escFace)) << Text(Plain().escFace);
}

// The hint typed out: the box's warm face over the yard, the first line's white letters from
// the box's text column on, inside the box; the row is hidden (the yard under the box as
// before) and the Esc button greyed.
TEST_F(PlayHud, TheTypedHintShowsTheBoxsWarmFace)
{
    EXPECT_TRUE(IsWarm(Typed().boxFace)) << Text(Typed().boxFace);
}

TEST_F(PlayHud, TheHintsFirstLineIsWrittenFromTheBoxsTextColumnInsideTheBox)
{
    const Layout& at = g_seen.layout;
    EXPECT_GT(Typed().firstLineWhite, 200);
    EXPECT_NEAR(g_seen.lineLeft, PixelColumn(at.boxLeft + 1.0f, Width()), 6);
    EXPECT_GT(g_seen.lineRight, g_seen.lineLeft + Width() / 8);
    EXPECT_LT(g_seen.lineRight, PixelColumn(at.boxRight - 1.0f, Width()));
}

TEST_F(PlayHud, TheRowIsHiddenWhileTheHintShows)
{
    EXPECT_TRUE(Near(Typed().belowTheBox, Plain().belowTheBox))
        << Text(Typed().belowTheBox) << " was " << Text(Plain().belowTheBox);
}

TEST_F(PlayHud, TheEscButtonIsGreyedWhileTheHintShows)
{
    EXPECT_FALSE(IsButtonFace(Typed().escFace)) << Text(Typed().escFace);
}

// Closed by the click: the yard again where the box was; the two buttons' faces with their
// white captions in the row, and the Esc button's face.
TEST_F(PlayHud, TheClickClosesTheBox)
{
    EXPECT_TRUE(Near(Row().boxFace, Plain().boxFace)) << Text(Row().boxFace) << " was " << Text(Plain().boxFace);
}

TEST_F(PlayHud, OnceTheBoxClosedTheRowShowsBothButtonsWithTheirCaptions)
{
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(IsButtonFace(Row().buttonFace[i])) << "button " << i << ": " << Text(Row().buttonFace[i]);
        EXPECT_GT(Row().captionWhite[i], 30) << "button " << i;
    }
}

TEST_F(PlayHud, OnceTheBoxClosedTheEscButtonShowsItsFace)
{
    EXPECT_TRUE(IsButtonFace(Row().escFace)) << Text(Row().escFace);
}

TEST_F(PlayHud, AClickOnTheFirstButtonRunsItsCommandOnceAndNotTheSeconds)
{
    EXPECT_EQ(g_seen.feedRuns, 1);
    EXPECT_EQ(g_seen.washRuns, 0);
}

TEST_F(PlayHud, TheAvatarDoesNotWalkOnAClickOnAButton) { EXPECT_NEAR(g_seen.avatarMoved, 0.0f, 0.01f); }

// The quit saved the zoo and the progress beside it, with the hearts the counter showed.
TEST_F(PlayHud, TheQuitSavesTheZooAndTheHeartsTheCounterShowed)
{
    EXPECT_TRUE(std::filesystem::exists(Save().Path() / "BOB.tovu2"));
    PetPlayerInfo saved(0, "BOB", false, false);
    EXPECT_TRUE(saved.LoadProgress()) << Save().Read("BOB-prog.txt");
    EXPECT_EQ(saved.GetHearts(), MORE_HEARTS);
}
