// The yard's house on the shipped data and the real renderer, in a game started as a new player
// starts it: with the avatar inside the ground storey the upper one has faded to a trace and the
// camera looks down from overhead, through it, onto the avatar.
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/TempDir.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetHouse.h"
#include "zoo/items/PetPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of play: by the first the avatar stands and the camera has settled, and the storeys
// are looked at from outside; then the avatar is put inside the ground storey, and by the
// second the upper storey has faded and the camera risen overhead.
constexpr int OUTSIDE_FRAME = 150;
constexpr int INSIDE_FRAME = OUTSIDE_FRAME + 60;
constexpr int MOST_FRAMES = 1500;
constexpr int GROUND = 190;
constexpr int UPPER = 191;
constexpr int HALL = 1;
constexpr int YARD = 0;

struct Seen {
    // Pixels of the frame a game object covers (with its shadow): those that change clearly when
    // it is filed in the hall.
    int groundOutside = 0;
    int groundInside = 0;
    int avatarInside = 0;
    float upperAlpha = 1.0f;
    bool overhead = false;
    bool inside = false;
};

Seen g_seen;
int g_frames = 0;
int g_playFrames = 0;
std::vector<int> g_parked;

int Covered(const int id)
{
    Engine* engine = Engine::Instance();
    const std::vector<unsigned char> with = DrawnAgain();
    engine->SetGameObjectRoom(id, HALL);
    const std::vector<unsigned char> without = DrawnAgain();
    engine->SetGameObjectRoom(id, YARD);
    int changed = 0;
    for (size_t i = 0; i + 2 < with.size(); i += 3) {
        const int d = std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) +
                      std::abs(with[i + 2] - without[i + 2]);
        changed += d > 60 ? 1 : 0;
    }
    return changed;
}

void Play()
{
    ++g_playFrames;
    PetPlayer* avatar = GetPlayerObject(0);
    if (!avatar) {
        return;
    }
    if (g_playFrames == 1) {
        // The pets would walk up to the avatar, take the camera for a moment and open hints.
        g_parked = PetsInRoom(YARD);
        FilePets(g_parked, PARKING_ROOM);
    }
    if (g_playFrames == OUTSIDE_FRAME) {
        g_seen.groundOutside = Covered(GROUND);
        // In through the door, and kept there: the avatar stands still inside.
        avatar->SetOrientation(Orientation(3.0f, 0.0f, -7.0f, 0.0f, 0.0f, 0.0f));
        avatar->SetDestination(Vec3f(3.0f, 0.0f, -7.0f));
    }
    if (g_playFrames == INSIDE_FRAME) {
        const RCPtr<PetHouse> upper = Engine::Instance()->GetGameObjectAs<PetHouse>(UPPER);
        const RCPtr<PetHouse> ground = Engine::Instance()->GetGameObjectAs<PetHouse>(GROUND);
        g_seen.inside = ground && ground->GetBox().IntersectsSphere(*avatar->GetBoundingSphere());
        g_seen.upperAlpha = upper ? upper->GetAlpha() : 1.0f;
        g_seen.overhead = GetPetCamera(0) && GetPetCamera(0)->IsOverhead();
        g_seen.groundInside = Covered(GROUND);
        g_seen.avatarInside = Covered(avatar->GetId());
        FilePets(g_parked, YARD);
        RequestQuit();
    }
}

void AfterFrame() { StepIntoPlay(&g_frames, &Play, MOST_FRAMES); }

} // namespace

TEST(HousePicture, WithTheAvatarInsideTheGroundStoreyTheUpperOneFadesToATrace)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_GE(g_playFrames, INSIDE_FRAME) << run.out;

    // From outside the ground storey is seen.
    EXPECT_GT(g_seen.groundOutside, 500);
    EXPECT_TRUE(g_seen.overhead);
    EXPECT_FLOAT_EQ(g_seen.upperAlpha, 0.1f);
    // Inside, the ground storey's walls are still drawn round the avatar, which is seen from
    // above through the faded storey and its roof.
    EXPECT_GT(g_seen.groundInside, 500);
    EXPECT_GT(g_seen.avatarInside, 200);
}


