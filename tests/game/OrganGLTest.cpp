// The organ's keyboard on the shipped data and the real renderer, in a game started as a new
// player starts it: "play" slides the two octaves of keys in over the top of the play view, the
// white keys in a row with the black keys over the gaps between them.
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/TempDir.h"
#include "zoo/ArtefactOrgan.h"
#include "zoo/PetAccessors.h"
#include "zoo/PetPlayer.h"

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
constexpr int MOST_FRAMES = 1500;
constexpr int ORGAN_ID = 132;

struct Band {
    int white = 0;
    int dark = 0;
    int pixels = 0;
};

struct Seen {
    bool playing = false;
    // The keyboard's rows: the black keys' (from its top) and the white keys' alone (below them).
    Band blackRow;
    Band whiteRow;
    Band whiteRowBefore;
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
        RequestQuit();
    }
}

void AfterFrame() { StepIntoPlay(&g_frames, &Play, MOST_FRAMES); }

} // namespace

TEST(OrganPicture, PlayShowsTheKeyboardWhiteKeysInARowAndBlackKeysOverTheirGaps)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_GE(g_playFrames, PLAYING_FRAME) << run.out;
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
