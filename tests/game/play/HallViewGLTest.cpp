// What the player sees of the hall, on the shipped data and the real renderer, in a game started
// as a new player starts it: the avatar standing behind the organ, as the play camera looks at
// it, still shows, the organ fading as scenery does.
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/PlayView.h"
#include "support/TempDir.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetAccessors.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int MOST_FRAMES = 2500;
// Frames of play before the avatar goes into the hall: it has landed and the camera looked down.
constexpr int FIRST_FRAME = 120;
// Frames for the camera to settle on the avatar behind the organ, and the organ to fade.
constexpr int SETTLE_FRAMES = 60;
constexpr int MOST_DOORWAY_FRAMES = 60;
constexpr int HALL = 1;
// The first zoo's organ, at (-4, 0, 0) in the hall, 1.9 high and 0.8 deep; the avatar a step
// behind it, away from the camera.
constexpr int ORGAN = 132;
const Vec3f BEHIND_THE_ORGAN(-4.0f, 0.0f, -0.9f);
// Where the yard's doorway sends whoever touches it into the hall.
const Vec3f YARD_DOORWAY(-8.0f, 0.0f, -11.3f);

int g_frames = 0;
int g_playFrames = 0;
int g_hallFrame = 0;
bool g_done = false;
// The avatar's pixels, and with the organ filed out of the room.
int g_shown = 0;
int g_unhidden = 0;

Engine* Eng() { return Engine::Instance(); }

int RoomNow() { return LevelServer::Instance()->GetCurrentLevel()->GetCurrentRoomId(); }

void Play()
{
    ++g_playFrames;
    PetPlayer* avatar = GetPlayerObject(0);
    if (!avatar || g_done) {
        return;
    }
    QuietHints();
    if (g_playFrames == FIRST_FRAME) {
        ParkEveryPet(HALL + 1);
    }
    if (g_playFrames < FIRST_FRAME) {
        return;
    }
    if (RoomNow() != HALL) {
        if (g_playFrames > FIRST_FRAME + MOST_DOORWAY_FRAMES) {
            g_done = true;
            RequestQuit();
        } else {
            PutAt(*avatar, YARD_DOORWAY);
        }
        return;
    }
    PutAt(*avatar, BEHIND_THE_ORGAN);
    if (++g_hallFrame == SETTLE_FRAMES) {
        g_shown = CountFlagged(Covered(DrawnAgain(), avatar->GetId()));
        Eng()->SetGameObjectRoom(ORGAN, PARKING_ROOM);
        g_unhidden = CountFlagged(Covered(DrawnAgain(), avatar->GetId()));
        Eng()->SetGameObjectRoom(ORGAN, HALL);
        g_done = true;
        RequestQuit();
    }
}

void AfterFrame() { StepIntoPlay(&g_frames, &Play, MOST_FRAMES); }

} // namespace

TEST(HallView, TheAvatarBehindTheOrganShows)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_GE(g_hallFrame, SETTLE_FRAMES) << "the avatar went into the hall";
    ASSERT_GT(g_unhidden, 100) << "the avatar in sight with the organ gone";
    EXPECT_GT(4 * g_shown, 3 * g_unhidden) << g_shown << " of the avatar's " << g_unhidden << " pixels show behind the organ";
}
