// The organ's keyboard on the shipped data and the real renderer, in a game started as a new
// player starts it: "play" slides the two octaves of keys in over the top of the play view, the
// white keys in a row with the black keys over the gaps between them, each white key's letter
// below the black keys, and a key whose note sounds tinted until it is let go.
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/GameRunSuite.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/TempDir.h"
#include "zoo/items/ArtefactOrgan.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of play: by the first the avatar stands and the view has settled, and "play" is
// chosen for the hall's organ; by the second the keyboard has slid in (half a second) and is
// looked at.
constexpr int STANDING_FRAME = 150;
constexpr int PLAYING_FRAME = STANDING_FRAME + 30;
// "z" (white key 0) and "s" (black key 14) are held from the playing frame to this one, and
// looked at again once let go.
constexpr int HELD_FRAME = PLAYING_FRAME + 3;
constexpr int LET_GO_FRAME = HELD_FRAME + 3;
// The keyboard as the shipped layout places it with the panel at left 4, top 3: white keys
// 1.3 wide and 5 high, black keys 0.9 wide and 3 high, the first centred on the first gap.
constexpr float KEYS_LEFT = 4.0f;
constexpr float KEYS_TOP = 3.0f;
constexpr float WHITE_WIDTH = 1.3f;
constexpr float BLACK_BOTTOM = KEYS_TOP + 3.0f;
constexpr float WHITE_BOTTOM = KEYS_TOP + 5.0f;
constexpr int WHITE_KEYS = 14;
constexpr int MOST_FRAMES = 1500;
constexpr int ORGAN_ID = 132;

struct Band {
    int white = 0;
    int dark = 0;
    int pixels = 0;
};

// Pixels of a box of cells [left, right) x [top, bottom).
struct Box {
    int dark = 0;
    int blue = 0;
    int pixels = 0;
};

struct Seen {
    bool playing = false;
    // The keyboard's rows: the black keys' (from its top) and the white keys' alone (below them).
    Band blackRow;
    Band whiteRow;
    Band whiteRowBefore;
    // Each white key's part below the black keys; white key 0 and black key 14 held and let go.
    std::vector<Box> whiteKeysBelow;
    Box heldWhite;
    Box heldBlack;
    Box letGoWhite;
    Box letGoBlack;
};

Seen g_seen;
int g_frames = 0;
int g_playFrames = 0;

// Near-white and near-black pixels across the keyboard's columns at cell row r.
Band BandAt(const std::vector<unsigned char>& shot, const float r)
{
    const Engine* engine = Engine::Instance();
    const int width = engine->GetViewportWidth();
    const int height = engine->GetViewportHeight();
    Band band;
    const int row = (PixelRow(r, height) + PixelRow(r + 0.3f, height)) / 2;
    for (int x = PixelColumn(4.2f, width); x < PixelColumn(21.9f, width); ++x) {
        const Rgb p = PixelAt(shot, width, x, row);
        band.white += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
        band.dark += p.r < 60 && p.g < 60 && p.b < 60 ? 1 : 0;
        ++band.pixels;
    }
    return band;
}

Box BoxAt(const std::vector<unsigned char>& shot, const float left, const float top, const float right,
          const float bottom)
{
    const Engine* engine = Engine::Instance();
    const int width = engine->GetViewportWidth();
    const int height = engine->GetViewportHeight();
    Box box;
    for (int row = PixelRow(bottom, height); row < PixelRow(top, height); ++row) {
        for (int x = PixelColumn(left, width); x < PixelColumn(right, width); ++x) {
            const Rgb p = PixelAt(shot, width, x, row);
            box.dark += p.r < 90 && p.g < 90 && p.b < 90 ? 1 : 0;
            box.blue += p.b > p.r + 40 && p.b > p.g + 20 ? 1 : 0;
            ++box.pixels;
        }
    }
    return box;
}

// White key k's part below the black keys, short of its edges.
Box WhiteKeyBelow(const std::vector<unsigned char>& shot, const int k)
{
    const float left = KEYS_LEFT + WHITE_WIDTH * static_cast<float>(k);
    return BoxAt(shot, left + 0.1f, BLACK_BOTTOM + 0.1f, left + WHITE_WIDTH - 0.1f, WHITE_BOTTOM - 0.1f);
}

// The first black key, over the gap between white keys 0 and 1, short of its edges.
Box FirstBlackKey(const std::vector<unsigned char>& shot)
{
    const float left = KEYS_LEFT + 0.85f;
    return BoxAt(shot, left + 0.1f, KEYS_TOP + 0.1f, left + 0.8f, BLACK_BOTTOM - 0.1f);
}

// "z" and "s": white key 0 and black key 14.
void HoldTheTwoKeys(const bool down)
{
    PressKey(SDLK_z, down);
    PressKey(SDLK_s, down);
}

void LookAtTheTwoKeys(Box* white, Box* black)
{
    const std::vector<unsigned char> shot = DrawnAgain();
    *white = WhiteKeyBelow(shot, 0);
    *black = FirstBlackKey(shot);
}

void Play()
{
    ++g_playFrames;
    PetPlayer* avatar = GetPlayerObject(0);
    const RCPtr<ArtefactOrgan> organ = Engine::Instance()->GetGameObjectAs<ArtefactOrgan>(ORGAN_ID);
    if (!avatar || !organ) {
        return;
    }
    if (g_playFrames == STANDING_FRAME) {
        g_seen.whiteRowBefore = BandAt(DrawnAgain(), 7.0f);
        // As when the avatar has bumped into it and chooses "play".
        avatar->SetUsedArtefact(organ.GetPtr());
        ArtefactOrgan::PlayCommand(organ.GetPtr()).Do();
    }
    if (g_playFrames == PLAYING_FRAME) {
        g_seen.playing = organ->IsPlaying();
        const std::vector<unsigned char> shot = DrawnAgain();
        g_seen.blackRow = BandAt(shot, 4.0f);
        g_seen.whiteRow = BandAt(shot, 7.0f);
        for (int k = 0; k < WHITE_KEYS; ++k) {
            g_seen.whiteKeysBelow.push_back(WhiteKeyBelow(shot, k));
        }
        HoldTheTwoKeys(true);
    }
    if (g_playFrames == HELD_FRAME) {
        LookAtTheTwoKeys(&g_seen.heldWhite, &g_seen.heldBlack);
        HoldTheTwoKeys(false);
    }
    if (g_playFrames == LET_GO_FRAME) {
        LookAtTheTwoKeys(&g_seen.letGoWhite, &g_seen.letGoBlack);
        RequestQuit();
    }
}

void AfterFrame() { StepIntoPlay(&g_frames, &Play, MOST_FRAMES); }

} // namespace

// One run of the program serves every check.
class OrganPicture : public GameRunSuite<&AfterFrame>
{
protected:
    void SetUp() override { ASSERT_GE(g_playFrames, LET_GO_FRAME) << Run().out; }
};

TEST_F(OrganPicture, TheProgramEndsWell) { EXPECT_EQ(Run().status, 0) << Run().out << Run().err; }

TEST_F(OrganPicture, PlayShowsTheKeyboardWhiteKeysInARowAndBlackKeysOverTheirGaps)
{
    EXPECT_TRUE(g_seen.playing);
    const Band& white = g_seen.whiteRow;
    const Band& black = g_seen.blackRow;
    // Below the black keys the white keys fill the row but for their edges and captions.
    EXPECT_GT(white.white, white.pixels * 6 / 10) << white.white << " of " << white.pixels;
    // Before "play" that row was the yard.
    EXPECT_LT(g_seen.whiteRowBefore.white, g_seen.whiteRowBefore.pixels / 10);
    // Across the black keys' row, black keys and the white keys between them.
    EXPECT_GT(black.dark, black.pixels / 4) << black.dark << " of " << black.pixels;
    EXPECT_GT(black.white, black.pixels / 10) << black.white << " of " << black.pixels;
}

// Each white key's letter stands in the part of the key the black keys leave uncovered.
TEST_F(OrganPicture, EveryWhiteKeysLetterShowsBelowTheBlackKeys)
{
    ASSERT_EQ(g_seen.whiteKeysBelow.size(), size_t(WHITE_KEYS));
    for (int k = 0; k < WHITE_KEYS; ++k) {
        const Box& key = g_seen.whiteKeysBelow[size_t(k)];
        EXPECT_GT(key.dark, key.pixels / 80) << "white key " << k << ": " << key.dark << " of " << key.pixels;
    }
}

// A key held on the computer keyboard shows pressed, white or black, and not once let go.
TEST_F(OrganPicture, AKeyShowsPressedWhileItsNoteSounds)
{
    EXPECT_GT(g_seen.heldWhite.blue, g_seen.heldWhite.pixels / 2) << g_seen.heldWhite.blue << " of " << g_seen.heldWhite.pixels;
    EXPECT_GT(g_seen.heldBlack.blue, g_seen.heldBlack.pixels / 2) << g_seen.heldBlack.blue << " of " << g_seen.heldBlack.pixels;
    EXPECT_LT(g_seen.letGoWhite.blue, g_seen.letGoWhite.pixels / 20);
    EXPECT_LT(g_seen.letGoBlack.blue, g_seen.letGoBlack.pixels / 20);
}
