// The heads-up display in play as a player sees it, on the shipped data and the real renderer:
// the counters top right, then a hint and two heads-up buttons set, the box typing the hint
// over the hidden row, and the row once a click has closed the box.
#include "core/Vec3f.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/ConsoleErrors.h"
#include "support/GameRunInput.h"
#include "support/CellPixels.h"
#include "support/HudTesting.h"
#include "support/ParkedPets.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/TempDir.h"
#include "support/TodayAt.h"
#include "world/CharacterGameObject.h"
#include "zoo/HudMenu.h"
#include "zoo/PetCounters.h"
#include "zoo/PetDayNightSky.h"
#include "zoo/PetPlayerInfo.h"
#include "zoo/TutorialBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of play, at 30 a second, the sky's clock at noon. The zoo's pets are parked on the
// first, so that none walks up to the avatar and opens its hint. The avatar has landed and the
// play camera has lowered its gaze and settled by the second, when the counters are measured
// and the counts raised; at the third they are measured again, and the hint and two buttons are
// set; the hint's 48 characters are typed by the fourth, which is measured and clicked; the box
// has shrunk and the row slid in by the fifth, measured, when the mouse goes onto the first
// button, pressed and released over the next frames; the test ends the program at the last.
constexpr int PETS_PARKED_FRAME = 1;
constexpr int STANDING_FRAME = 170;
constexpr int SET_FRAME = STANDING_FRAME + 2;
constexpr int TYPED_FRAME = SET_FRAME + 60;
constexpr int ROW_FRAME = TYPED_FRAME + 15;
constexpr int LAST_FRAME = ROW_FRAME + 15;
Tovu::Timestamp Noon() { return TodayAt(12); }
// The logo's 3 s, the loading and the screens, with room to spare.
constexpr int MOST_FRAMES = 1200;
const char* const HINT = "Welcome to the zoo!$Walk up to a pet to meet it.";
// What the test adds to the counts between the counters' two pictures.
constexpr int MORE_HEARTS = 88;
constexpr int MORE_PETS = 12;

// The shipped settings' places, in screen cells: the hint box (tutorial-top, -left, -bottom,
// -right), its first line's band (the page's two lines centred 0.65 apart, raised by
// "tut-y-adjust"), the heads-up row ("hud-button-y", buttons 7 x 1.5, two of them centred on
// 12.5), the counters (the heart 2 x 1.4 at row 0.3, the critter face 2 x 2 below it, both
// from "vnx-heart-x") and the Esc button.
constexpr float BOX_LEFT = 4.0f;
constexpr float BOX_RIGHT = 21.0f;
constexpr float FIRST_LINE_TOP = -0.2f + 13.0f - 0.65f;
constexpr float LINE_SPACE = 0.65f;
constexpr float ROW_TOP = 14.0f;
constexpr float BUTTON_WIDTH = 7.0f;
constexpr float BUTTON_HEIGHT = 1.5f;
constexpr float FIRST_BUTTON_LEFT = 12.5f - BUTTON_WIDTH;
constexpr float COUNTERS_LEFT = 21.0f;
constexpr float HEART_TOP = 0.3f;
constexpr float HEART_BOTTOM = 1.7f;
constexpr float FACE_BOTTOM = 3.7f;

int Width() { return Engine::Instance()->GetViewportWidth(); }
int Height() { return Engine::Instance()->GetViewportHeight(); }

// The box's face right of the text and above its close button; the band under the box where
// the row's buttons reach; a button's face left of its caption and its caption's band.
const Cells BOX_FACE = {18.0f, 20.0f, 11.9f, 13.4f};
const Cells BELOW_THE_BOX = {6.0f, 19.0f, 15.15f, 15.4f};
Cells ButtonFace(const int i)
{
    const float left = FIRST_BUTTON_LEFT + BUTTON_WIDTH * static_cast<float>(i);
    return {left + 0.8f, left + 1.8f, ROW_TOP + 0.7f, ROW_TOP + 1.1f};
}
Cells Caption(const int i)
{
    const float left = FIRST_BUTTON_LEFT + BUTTON_WIDTH * static_cast<float>(i);
    return {left + 2.0f, left + BUTTON_WIDTH - 2.0f, ROW_TOP + 0.75f, ROW_TOP + BUTTON_HEIGHT - 0.1f};
}
const Cells FIRST_LINE = {BOX_LEFT + 0.5f, BOX_RIGHT - 0.5f, FIRST_LINE_TOP, FIRST_LINE_TOP + LINE_SPACE};
const Cells HEART = {COUNTERS_LEFT, COUNTERS_LEFT + 2.0f, HEART_TOP, HEART_BOTTOM};
const Cells FACE = {COUNTERS_LEFT, COUNTERS_LEFT + 2.0f, HEART_BOTTOM, FACE_BOTTOM};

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

Seen g_seen;
int g_frames = 0;
int g_playFrames = 0;
RCPtr<CountingCommand> g_feed;
RCPtr<CountingCommand> g_wash;
Vec3f g_avatarAtClick;
std::vector<int> g_pets;

CharacterGameObject* Avatar()
{
    return dynamic_cast<CharacterGameObject*>(Engine::Instance()->GetGameObject(1).GetPtr());
}

Picture Measure()
{
    const std::vector<unsigned char> shot = DrawnAgain();
    Picture picture;
    picture.boxFace = Average(PixelsOf(shot, BOX_FACE));
    picture.belowTheBox = Average(PixelsOf(shot, BELOW_THE_BOX));
    for (int i = 0; i < 2; ++i) {
        picture.buttonFace[i] = Average(PixelsOf(shot, ButtonFace(i)));
        picture.captionWhite[i] = WhitePixels(PixelsOf(shot, Caption(i)));
    }
    picture.escFace = Average(PixelsOf(shot, ESC_BUTTON_FACE));
    picture.firstLineWhite = WhitePixels(PixelsOf(shot, FIRST_LINE));
    picture.heart = PixelsOf(shot, HEART);
    picture.face = PixelsOf(shot, FACE);
    return picture;
}

// The columns (in pixels) the first line's white pixels span.
void MeasureLineSpan()
{
    const std::vector<unsigned char> shot = DrawnAgain();
    for (int row = PixelRow(FIRST_LINE.bottom, Height()); row <= PixelRow(FIRST_LINE.top, Height()); ++row) {
        for (int x = PixelColumn(FIRST_LINE.left, Width()); x <= PixelColumn(FIRST_LINE.right, Width()); ++x) {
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
    switch (g_playFrames) {
    case PETS_PARKED_FRAME:
        g_pets = PetsInRoom(0);
        FilePets(g_pets, PARKING_ROOM);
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
        ClickCell(8.0f, 12.0f, true);
        ClickCell(8.0f, 12.0f, false);
        break;
    case ROW_FRAME:
        g_seen.row = Measure();
        MoveMouseTo(ButtonFace(0).left, ButtonFace(0).top);
        break;
    case ROW_FRAME + 2:
        if (CharacterGameObject* avatar = Avatar()) {
            g_avatarAtClick = avatar->GetPosition();
        }
        ClickCell(ButtonFace(0).left, ButtonFace(0).top, true);
        break;
    case ROW_FRAME + 3: ClickCell(ButtonFace(0).left, ButtonFace(0).top, false); break;
    case LAST_FRAME:
        g_seen.feedRuns = g_feed ? g_feed->runs : -1;
        g_seen.washRuns = g_wash ? g_wash->runs : -1;
        if (CharacterGameObject* avatar = Avatar()) {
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

} // namespace

TEST(PlayHud, TheCountersTheHintOverTheHiddenRowAndTheRowOnceTheHintIsClosed)
{
    const TempDir save;
    PetDayNightSky::SetClock(&Noon);
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    PetDayNightSky::SetClock(nullptr);
    const std::string& out = run.out;

    EXPECT_EQ(run.status, 0) << out << run.err;
    ASSERT_EQ(g_seen.states.back(), "pet-main") << out;
    ASSERT_GE(g_playFrames, LAST_FRAME);
    const Picture& plain = g_seen.plain;
    const Picture& typed = g_seen.typed;
    const Picture& row = g_seen.row;

    // The counters: the heart and the critter face top right, the counts on them drawn anew
    // when they change.
    ASSERT_TRUE(g_seen.hasRecord);
    const int heartPixels = static_cast<int>(plain.heart.size());
    EXPECT_GT(PixelsNear(plain.heart, HEART_RED) * 4, heartPixels) << "of " << heartPixels;
    const int facePixels = static_cast<int>(plain.face.size());
    EXPECT_GT(PixelsNear(plain.face, CRITTER_ORANGE) * 8, facePixels) << "of " << facePixels;
    EXPECT_GT(Changed(plain.heart, g_seen.counted.heart), 40) << "the hearts' count";
    EXPECT_GT(Changed(plain.face, g_seen.counted.face), 40) << "the pets' count";

    // No hint, no buttons: the yard where the box and the row go, the Esc button's face. (A
    // bubble floating over the yard may glint white in a few pixels; a line of text is hundreds.)
    constexpr int GLINT = 12;
    EXPECT_LT(plain.firstLineWhite, GLINT);
    EXPECT_FALSE(IsWarm(plain.boxFace)) << Text(plain.boxFace);
    EXPECT_TRUE(IsButtonFace(plain.escFace)) << Text(plain.escFace);

    // The hint typed out: the box's warm face over the yard, the first line's white letters
    // from the box's text column on, inside the box; the row is hidden (the yard under the box
    // as before) and the Esc button greyed.
    EXPECT_TRUE(IsWarm(typed.boxFace)) << Text(typed.boxFace);
    EXPECT_GT(typed.firstLineWhite, 200);
    EXPECT_NEAR(g_seen.lineLeft, PixelColumn(BOX_LEFT + 1.0f, Width()), 6);
    EXPECT_GT(g_seen.lineRight, g_seen.lineLeft + Width() / 8);
    EXPECT_LT(g_seen.lineRight, PixelColumn(BOX_RIGHT - 1.0f, Width()));
    EXPECT_TRUE(Near(typed.belowTheBox, plain.belowTheBox)) << Text(typed.belowTheBox) << " was "
                                                             << Text(plain.belowTheBox);
    EXPECT_FALSE(IsButtonFace(typed.escFace)) << Text(typed.escFace);

    // Closed by the click: the yard again where the box was; the two buttons' faces with their
    // white captions in the row, and the Esc button's face.
    EXPECT_TRUE(Near(row.boxFace, plain.boxFace)) << Text(row.boxFace) << " was " << Text(plain.boxFace);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(IsButtonFace(row.buttonFace[i])) << "button " << i << ": " << Text(row.buttonFace[i]);
        EXPECT_GT(row.captionWhite[i], 30) << "button " << i;
        EXPECT_LT(plain.captionWhite[i], GLINT) << "button " << i;
    }
    EXPECT_TRUE(IsButtonFace(row.escFace)) << Text(row.escFace);

    // A click on the first button ran its command once, and the avatar did not walk.
    EXPECT_EQ(g_seen.feedRuns, 1);
    EXPECT_EQ(g_seen.washRuns, 0);
    EXPECT_NEAR(g_seen.avatarMoved, 0.0f, 0.01f);
    // The quit saved the zoo and the progress beside it, with the hearts the counter showed.
    EXPECT_TRUE(std::filesystem::exists(save.Path() / "bob.tovu2"));
    PetPlayerInfo saved(0, "bob", false, false);
    EXPECT_TRUE(saved.LoadProgress()) << save.Read("bob-prog.txt");
    EXPECT_EQ(saved.GetHearts(), MORE_HEARTS);
    EXPECT_EQ(ErrorLines(out), std::vector<std::string>{});
    EXPECT_EQ(out.find("HUD menu:"), std::string::npos) << out;
}
