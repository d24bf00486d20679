// The land round the zoo, on the shipped data and the real renderer, in a game started as a new
// player starts it: in each room of the first zoo, the avatar at its near edge, the lower half
// of the play camera's view shows the room and the land round it, never the sky's backdrop
// below the horizon.
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/PlayView.h"
#include "support/TempDir.h"
#include "world/levels/Level.h"
#include "world/play/DayNightSkyBase.h"
#include "world/levels/LevelServer.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetAccessors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int MOST_FRAMES = 2500;
// Frames of play before the first room: the avatar has landed and the camera looked down.
constexpr int FIRST_FRAME = 120;
// Frames for the camera to settle on the avatar where it stands.
constexpr int SETTLE_FRAMES = 60;
constexpr int MOST_DOORWAY_FRAMES = 60;
constexpr int YARD = 0;
constexpr int HALL = 1;
// More pixels of the sky than this in the lower half is a void under the zoo.
constexpr int MOST_SKY = 50;

struct Case
{
    int room;
    std::string what;
    // Where the avatar stands: by the room's near wall, towards its right, where the camera sees
    // most of what lies round the room.
    Vec3f at;
    // Where to put the avatar so that the room's doorway takes it into the room, from the one
    // before.
    Vec3f doorway;
};

const Case CASES[] = {
    {YARD, "the yard", {9.0f, 0.0f, 10.5f}, {}},
    {HALL, "the hall", {6.0f, 0.0f, 6.5f}, {-8.0f, 0.0f, -11.3f}},
};

struct Seen
{
    bool entered = false;
    int sky = -1;
};

int g_frames = 0;
int g_playFrames = 0;
size_t g_case = 0;
int g_caseFrame = 0;
Seen g_seen[std::size(CASES)];

int RoomNow() { return LevelServer::Instance()->GetCurrentLevel()->GetCurrentRoomId(); }

// The pixels of the view's lower half where the sky shows: those that change clearly when the sky
// is not drawn.
int SkyBelow()
{
    Engine* engine = Engine::Instance();
    const std::vector<unsigned char> with = DrawnAgain();
    const RCPtr<DayNightSkyBase> sky = engine->GetSky();
    engine->SetSky(RCPtr<DayNightSkyBase>());
    const std::vector<unsigned char> without = DrawnAgain();
    engine->SetSky(sky);
    const std::vector<bool> changed = Changed(with, without);
    // Rows from the bottom, as pictures count them: the lower half comes first.
    const size_t lower = changed.size() / 2;
    const int shown = static_cast<int>(std::count(changed.begin(), changed.begin() + static_cast<std::ptrdiff_t>(lower), true));
    return shown;
}

void Play()
{
    ++g_playFrames;
    PetPlayer* avatar = GetPlayerObject(0);
    if (!avatar) {
        return;
    }
    QuietHints();
    if (g_playFrames == FIRST_FRAME) {
        ParkEveryPet(HALL + 1);
    }
    if (g_playFrames < FIRST_FRAME) {
        return;
    }
    if (g_case >= std::size(CASES)) {
        RequestQuit();
        return;
    }
    const Case& c = CASES[g_case];
    Seen& seen = g_seen[g_case];
    if (RoomNow() != c.room) {
        if (++g_caseFrame > MOST_DOORWAY_FRAMES) {
            g_caseFrame = 0;
            ++g_case;
        } else {
            PutAt(*avatar, c.doorway);
        }
        return;
    }
    if (!seen.entered) {
        seen.entered = true;
        g_caseFrame = 0;
    }
    PutAt(*avatar, c.at);
    if (++g_caseFrame == SETTLE_FRAMES) {
        seen.sky = SkyBelow();
        g_caseFrame = 0;
        ++g_case;
    }
}

void AfterFrame() { StepIntoPlay(&g_frames, &Play, MOST_FRAMES); }

} // namespace

TEST(LandRound, NoRoomShowsTheSkyBelowItsFloor)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    for (size_t i = 0; i < std::size(CASES); ++i) {
        ASSERT_TRUE(g_seen[i].entered) << CASES[i].what;
        EXPECT_GE(g_seen[i].sky, 0) << CASES[i].what;
        EXPECT_LE(g_seen[i].sky, MOST_SKY) << CASES[i].what << ": the sky shows in the lower half";
    }
}
