// A click on ground the avatar can reach walks it there round what stands in the way: from the
// program's start, in the first zoo's yard and hall, round a crate, a rock, a tree, the fences
// of a pen and the pets standing on the line; a straight walk when nothing is in the way; a
// target walled in gives the nearest point, marked as not reached; a click on the porch's
// doorway takes the avatar through the porch's gate into the hall; no walk, across the pond or
// into it or past a floor's edge, stands on the pond's water or off the floor.
#include "support/DriveTo.h"
#include "support/ParkedPets.h"
#include "support/ZooJourney.h"

#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/pets/Pet.h"
#include "zoo/items/PetPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Plenty for the longest way round at walking speed.
[[maybe_unused]] constexpr int MOST_FRAMES = 12 * FPS;

float FlatDistance(const Vec3f& a, const Vec3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct WalkCase
{
    int room;
    const char* what;
    Vec3f from;
    Vec3f to;
    // The pets stood on the line between, still.
    bool petsInTheWay;
};

// The first zoo's crate stands at (5, 6), a rock at (-1, 5), a tree at (9, -3), a pen's fences
// from x 7 to 10 at z -10 and -9 with its gates at z -8; the hall's organ at (-4, 0) and the
// dinosaur's pen, two rings of fences, in its far left corner inside x and z -3.2.
const WalkCase WALKS[] = {
    {YARD, "round the crate", {5.0f, 0, 9.0f}, {5.0f, 0, 3.5f}, false},
    {YARD, "round a rock", {-3.0f, 0, 5.0f}, {1.0f, 0, 5.0f}, false},
    {YARD, "round a tree", {9.0f, 0, -0.5f}, {9.0f, 0, -5.5f}, false},
    {YARD, "round the pen's fences", {6.0f, 0, -9.0f}, {11.0f, 0, -9.0f}, false},
    {YARD, "through pets on the line", {-4.0f, 0, 10.0f}, {4.0f, 0, 10.0f}, true},
    {HALL, "round the organ", {-6.0f, 0, 0.0f}, {-2.0f, 0, 0.0f}, false},
    {HALL, "round the dinosaur's pen", {-2.0f, 0, -7.0f}, {-6.0f, 0, -2.0f}, false},
};

// The yard's pond: its water, from x -3 to 3 and z 7 to 10.
constexpr float POND_X0 = -3.0f;
constexpr float POND_X1 = 3.0f;
constexpr float POND_Z0 = 7.0f;
constexpr float POND_Z1 = 10.0f;
// The floors: the yard's from -12 to 12, the hall's from -8 to 8, in x and z.
constexpr float YARD_HALF = 12.0f;
constexpr float HALL_HALF = 8.0f;

bool OnWater(const Vec3f& at) { return at.x > POND_X0 && at.x < POND_X1 && at.z > POND_Z0 && at.z < POND_Z1; }

struct GroundCase
{
    int room;
    const char* what;
    Vec3f from;
    Vec3f to;
    // How far from the target the walk ends at most: the nearest ground beside the target, a
    // little more.
    float mostOff;
};

// Where a walk may end: on the floors, never on the pond's water.
const GroundCase GROUND_WALKS[] = {
    {YARD, "across the pond", {-5.0f, 0, 8.5f}, {5.0f, 0, 8.5f}, 0.5f},
    {YARD, "into the pond's middle", {0.0f, 0, 4.0f}, {0.0f, 0, 8.5f}, 2.8f},
    {YARD, "onto the pond's far edge", {-1.0f, 0, 11.5f}, {-1.0f, 0, 7.3f}, 1.0f},
    {HALL, "past the floor's near edge", {0.0f, 0, 4.0f}, {0.0f, 0, 11.0f}, 4.2f},
    {YARD, "past the floor's right edge", {8.0f, 0, 3.0f}, {14.0f, 0, 3.0f}, 3.3f},
};

class AvatarWalks : public ZooJourney
{
protected:
    // Walks as a click does, once; how it ended, "" when it reached the target in time.
    std::string Walk(const WalkCase& walk)
    {
        EnterRoom(walk.room);
        PetPlayer* const avatar = Avatar();
        PlaceAt(*avatar, walk.from);
        Play();
        std::vector<RCPtr<Behaviour>> stills;
        if (walk.petsInTheWay) {
            for (size_t i = 0; i < 3 && i < parked.size(); ++i) {
                Pet* const pet = Engine::Instance()->GetGameObjectAs<Pet>(parked[i]).GetPtr();
                Engine::Instance()->SetGameObjectRoom(parked[i], walk.room);
                const float t = (static_cast<float>(i) + 1.0f) / 4.0f;
                const Vec3f at = walk.from + t * (walk.to - walk.from);
                PlaceAt(*pet, at);
                stills.push_back(new DriveTo(at, 0.0f));
                static_cast<Npc*>(pet)->SetBehaviour(stills.back().GetPtr());
            }
        }
        avatar->SetDestination(walk.to);
        int frames = 0;
        while (frames < MOST_FRAMES && avatar->IsWalking()) {
            Play();
            ++frames;
        }
        FilePets(parked, PARKING_ROOM);
        const Vec3f at = avatar->GetPosition();
        std::ostringstream out;
        if (avatar->IsWalking() || FlatDistance(at, walk.to) >= 0.5f || !avatar->WalksToDestination()) {
            out << walk.what << ": after " << frames << " frames at (" << at.x << ", " << at.z << ")"
                << (avatar->IsWalking() ? ", still walking" : "");
        }
        return out.str();
    }

    // Walks as a click does; how it went wrong, "" when it never stood on the water nor off the
    // floor and ended where it should.
    std::string WalkOnGround(const GroundCase& walk)
    {
        EnterRoom(walk.room);
        PetPlayer* const avatar = Avatar();
        PlaceAt(*avatar, walk.from);
        Play();
        avatar->SetDestination(walk.to);
        const float half = walk.room == HALL ? HALL_HALF : YARD_HALF;
        std::ostringstream out;
        int frames = 0;
        for (; frames < MOST_FRAMES && avatar->IsWalking(); ++frames) {
            Play();
            const Vec3f at = avatar->GetPosition();
            const bool water = walk.room == YARD && OnWater(at);
            if (water || std::fabs(at.x) > half || std::fabs(at.z) > half) {
                out << walk.what << ": at (" << at.x << ", " << at.z << ") " << (water ? "on the water" : "off the floor");
                return out.str();
            }
        }
        const Vec3f at = avatar->GetPosition();
        if (avatar->IsWalking() || FlatDistance(at, walk.to) >= walk.mostOff) {
            out << walk.what << ": after " << frames << " frames at (" << at.x << ", " << at.z << ")"
                << (avatar->IsWalking() ? ", still walking" : "");
        }
        return out.str();
    }
};

// One journey a process: the cases follow one another in one game.
TEST_F(AvatarWalks, AClickWalksRoundWhatStandsInTheWayReachesTheNearestPointOfAPenAndGoesThroughTheDoorway)
{
    StartFirstZoo(true);
    ASSERT_FALSE(HasFatalFailure());
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    {
        SCOPED_TRACE("a click on the porch's doorway from where the game starts");
        ASSERT_EQ(level->GetCurrentRoomId(), YARD);
        // Where a click on the dark doorway meets it, in the far wall behind the porch's gate.
        Avatar()->SetDestination(Vec3f(-8.0f, 1.0f, -11.97f));
        for (int i = 0; i < MOST_FRAMES && level->GetCurrentRoomId() == YARD; ++i) {
            Play();
        }
        EXPECT_EQ(level->GetCurrentRoomId(), HALL)
            << "at (" << Avatar()->GetPosition().x << ", " << Avatar()->GetPosition().z << ")";
    }
    {
        SCOPED_TRACE("nothing in the way");
        EnterRoom(YARD);
        ASSERT_FALSE(HasFatalFailure());
        PlaceAt(*Avatar(), Vec3f(-2.0f, 0.0f, -3.0f));
        Play();
        const Vec3f target(2.0f, 0.0f, -3.0f);
        Avatar()->SetDestination(target);
        Play();
        ASSERT_EQ(Avatar()->GetWay().size(), 1u);
        EXPECT_EQ(Avatar()->GetWay()[0].x, target.x);
        EXPECT_EQ(Avatar()->GetWay()[0].z, target.z);
        EXPECT_TRUE(Avatar()->WalksToDestination());
    }
    std::vector<std::string> offGround;
    for (const GroundCase& walk : GROUND_WALKS) {
        if (const std::string ended = WalkOnGround(walk); !ended.empty()) {
            offGround.push_back(ended);
        }
        ASSERT_FALSE(HasFatalFailure()) << walk.what;
    }
    EXPECT_EQ(offGround, std::vector<std::string>{});
    std::vector<std::string> wrong;
    for (const WalkCase& walk : WALKS) {
        if (const std::string ended = Walk(walk); !ended.empty()) {
            wrong.push_back(ended);
        }
        ASSERT_FALSE(HasFatalFailure()) << walk.what;
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
    {
        SCOPED_TRACE("a target walled in");
        EnterRoom(HALL);
        ASSERT_FALSE(HasFatalFailure());
        PlaceAt(*Avatar(), Vec3f(2.0f, 0.0f, -2.0f));
        Play();
        // Inside the dinosaur's pen: the nearest ground outside its outer ring lies 3.3 away.
        const Vec3f penned(-6.0f, 0.0f, -6.0f);
        Avatar()->SetDestination(penned);
        Play();
        EXPECT_FALSE(Avatar()->WalksToDestination());
        for (int i = 0; i < MOST_FRAMES && Avatar()->IsWalking(); ++i) {
            Play();
        }
        const Vec3f at = Avatar()->GetPosition();
        EXPECT_FALSE(Avatar()->IsWalking());
        EXPECT_GT(FlatDistance(at, penned), 3.0f);
        EXPECT_LT(FlatDistance(at, penned), 4.0f) << "at (" << at.x << ", " << at.z << ")";
    }
    // The pin-wheel sign's post stands at (8, 5), its board over it.
    const std::pair<Vec3f, Vec3f> bySign[] = {
        {{8.0f, 0, 8.0f}, {8.0f, 0, 2.0f}},   {{8.0f, 0, 2.0f}, {8.0f, 0, 8.0f}},
        {{7.6f, 0, 8.0f}, {8.3f, 0, 2.0f}},   {{8.4f, 0, 2.0f}, {7.7f, 0, 8.0f}},
        {{5.0f, 0, 10.0f}, {9.0f, 0, 1.0f}},  {{10.5f, 0, 8.0f}, {6.0f, 0, 3.0f}},
        {{5.0f, 0, 10.0f}, {3.0f, 0, -4.95f}},
    };
    for (const auto& [from, to] : bySign) {
        EnterRoom(YARD);
        ASSERT_FALSE(HasFatalFailure());
        PlaceAt(*Avatar(), from);
        Play();
        Avatar()->SetDestination(to);
        int frames = 0;
        for (; frames < 2 * MOST_FRAMES && Avatar()->IsWalking(); ++frames) {
            Play();
        }
        const Vec3f at = Avatar()->GetPosition();
        EXPECT_FALSE(Avatar()->IsWalking()) << "from (" << from.x << ", " << from.z << ") to (" << to.x << ", " << to.z
                                            << "): at (" << at.x << ", " << at.z << ") after " << frames;
        EXPECT_LT(FlatDistance(at, to), 0.6f) << "from (" << from.x << ", " << from.z << ") to (" << to.x << ", "
                                              << to.z << "): at (" << at.x << ", " << at.z << ")";
    }
}

} // namespace
