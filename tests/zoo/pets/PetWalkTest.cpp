// Walking: turning on the spot first, arriving, a dinosaur arriving at a pet or at anything
// else, fleeing away from what it dislikes, foraging to whole-degree points, and the dinosaur's
// look-out once a second for the nearest visible hatched herbivore.
#include "core/maths/Angle.h"
#include "core/maths/CollisionVolume.h"
#include "core/base/Random.h"
#include "runtime/Engine.h"
#include "support/CollisionShapes.h"
#include "support/PetFixture.h"
#include "world/levels/Level.h"
#include "zoo/pets/Dino.h"
#include "zoo/pets/PetAiDecide.h"
#include "zoo/pets/PetAiWalk.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/pets/PetSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

class PetWalkTest : public PetZooTest
{
protected:
    // The pets standing on the floor, as after their first fall.
    void LoadStandingPets(const std::vector<PetSpec>& pets)
    {
        LoadPets(pets);
        for (const PetSpec& pet : pets) {
            PetOf(pet.id)->SetFalling(false);
        }
    }
    // Frames of dt until the pet's behaviour is no longer the named one, at most count; the
    // number of frames run.
    int RunWhile(Pet* pet, const std::string& name, int count, double dt = 0.1)
    {
        int frames = 0;
        while (frames < count && pet->GetCurrentAi() == pet->GetAi(name)) {
            Frame(dt);
            ++frames;
        }
        return frames;
    }
};

// A narrow upright wall 2 high, 0.3 wide, 1.5 from the pet in the direction degrees off its
// facing, across that direction and facing the pet, put into the pet's gathered volume.
void AddWallAhead(Pet* pet, const float degrees)
{
    const float radians = DegToRad(pet->GetOrientation()->GetYRot() + degrees);
    const Vec3f ray(std::sin(radians), 0.0f, std::cos(radians));
    const Vec3f across(ray.z, 0.0f, -ray.x);
    const Vec3f middle = pet->GetPosition() + 1.5f * ray;
    const Vec3f a = middle - 0.15f * across;
    const Vec3f b = middle + 0.15f * across;
    const Vec3f up(0.0f, 2.0f, 0.0f);
    pet->GetCollisionVolume()->AddTri(Facing(a, b, b + up, -1.0f * ray));
    pet->GetCollisionVolume()->AddTri(Facing(a, b + up, a + up, -1.0f * ray));
}

PetSpec Spec(int id, float x, float z = 0.0f, bool carnivore = false)
{
    PetSpec spec;
    spec.id = id;
    spec.x = x;
    spec.z = z;
    spec.carnivore = carnivore;
    return spec;
}

TEST_F(PetWalkTest, ItTurnsOnTheSpotBeforeWalkingOffUnlessItFacesTheWay)
{
    struct Case
    {
        float targetX;
        float targetZ;
        bool turning;
    };
    // The pet faces +z (y rotation 0).
    // 5.7 and 4.8 degrees off.
    for (const Case& c : {Case{6.0f, 0.0f, true}, Case{0.6f, 6.0f, true}, Case{0.5f, 6.0f, false}}) {
        LoadStandingPets({Spec(5001, 0.0f), Spec(5002, c.targetX, c.targetZ)});
        Pet* const pet = PetOf(5001);
        pet->SetBehaviour("ai-follow2", PetOf(5002));
        const PetAiGoTo* const goTo = static_cast<PetAiGoTo*>(pet->GetCurrentAi());
        EXPECT_EQ(goTo->IsTurning(), c.turning) << c.targetX;
        Frame(0.05);
        EXPECT_EQ(pet->GetSpeed() == 0.0f, c.turning) << c.targetX;
    }
    // Turned to within 5 degrees, it runs.
    LoadStandingPets({Spec(5001, 0.0f), Spec(5002, 6.0f, 0.0f)});
    Pet* const pet = PetOf(5001);
    pet->SetBehaviour("ai-follow2", PetOf(5002));
    int frames = 0;
    while (static_cast<PetAiGoTo*>(pet->GetCurrentAi())->IsTurning() && frames < 100) {
        Frame(0.05);
        ++frames;
    }
    EXPECT_LT(frames, 100);
    EXPECT_LT(std::fabs(AngleDifference(pet->GetOrientation()->GetYRot(), 90.0f)), 5.0f);
    Frame(0.05);
    EXPECT_FLOAT_EQ(pet->GetSpeed(), pet->GetRunSpeed());
}

TEST_F(PetWalkTest, AFollowerStopsWithin16OfItsTargetAndDecides)
{
    LoadStandingPets({Spec(5001, 0.0f), Spec(5002, 0.0f, 6.0f)});
    Pet* const pet = PetOf(5001);
    pet->SetBehaviour("ai-follow2", PetOf(5002));
    EXPECT_FLOAT_EQ(static_cast<PetAiGoTo*>(pet->GetCurrentAi())->GetArriveDistance(), 2.0f);
    EXPECT_LT(RunWhile(pet, "ai-follow2", 100), 100);
    // It decided with no delay, so at once it went on to what it chose.
    EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("ai-forage2"));
    EXPECT_FLOAT_EQ(static_cast<PetAiDecide*>(pet->GetAi("pet-ai-decide"))->GetDelay(), 0.0f);
    const float d = (PetOf(5002)->GetBoundingSphere()->GetCentre() - pet->GetBoundingSphere()->GetCentre()).Length();
    // It arrived within 0.8 of the arrive distance, and the frame of the switch took one more step.
    const float step = pet->GetRunSpeed() * 0.1f;
    EXPECT_LT(d, 1.6f + step);
    EXPECT_GT(d, 1.6f - 2.0f * step);
}

// Towards its fruit it walks on to within 0.6 (0.8 of "food-eat-dist") along the ground, near
// enough for the decision that follows to eat it rather than send it after the fruit again; also
// when the pet's centre stands more than that above the fruit's, as a shipped pet's (1.0) above a
// shipped fruit's (0.3).
TEST_F(PetWalkTest, AFollowerOfItsFruitStopsWithin06AndEatsAtTheNextDecision)
{
    // The fixture's fruit has its centre 0.5 high.
    for (const float petCentreHeight : {1.0f, 1.2f}) {
        SCOPED_TRACE(petCentreHeight);
        PetFood* const fruit = LoadPetAndLyingFruit(Spec(5001, 0.0f), 0.0f, 6.0f);
        ASSERT_NE(fruit, nullptr);
        Pet* const pet = PetOf(5001);
        pet->SetBoundingSphereParams(GetPetSettings().sphereRadius, 0.0f, petCentreHeight, 0.0f);
        pet->SetFalling(false);
        pet->SetWantedFood(fruit->GetFoodName());
        pet->FollowObject(fruit);
        EXPECT_FLOAT_EQ(static_cast<PetAiGoTo*>(pet->GetCurrentAi())->GetArriveDistance(), 0.75f);
        testing::internal::CaptureStdout();
        EXPECT_LT(RunWhile(pet, "ai-follow2", 100), 100);
        testing::internal::GetCapturedStdout();
        Vec3f apart = fruit->GetBoundingSphere()->GetCentre() - pet->GetBoundingSphere()->GetCentre();
        EXPECT_NEAR(apart.y, 0.5f - petCentreHeight, 1e-4f);
        apart.y = 0.0f;
        const float step = pet->GetRunSpeed() * 0.1f;
        EXPECT_LT(apart.Length(), 0.6f + step);
        EXPECT_GT(apart.Length(), 0.6f - 2.0f * step);
        EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("pet-ai-eat"));
        EXPECT_EQ(pet->GetCurrentAi()->GetTarget().GetPtr(), fruit);
    }
}

TEST_F(PetWalkTest, BlockedItTakesTheFirstFreeSideOrTurnsAboutWhenAllTenAreBlocked)
{
    struct Case
    {
        float facing;
        std::vector<float> blocked;
        float side;
        // When all are blocked: the heading it turns to.
        float turnTo;
    };
    const std::vector<float> all = {15, -15, 25, -25, 35, -35, 45, -45, 55, -55};
    const std::vector<Case> cases = {
        {0, {}, 1.0f, 0},
        {0, {15}, -1.0f, 0},
        {0, {15, -15}, 1.0f, 0},
        {0, {15, -15, 25, -25, 35, -35, 45, -45, 55}, -1.0f, 0},
        {0, {-15, -25, -35, -45, -55}, 1.0f, 0},
        {0, all, 0.0f, 180.0f},
        // The turn about wraps into -180..180.
        {170, all, 0.0f, -10.0f},
    };
    for (const Case& c : cases) {
        LoadStandingPets({Spec(5001, 0.0f), Spec(5002, 0.0f, 6.0f)});
        Pet* const pet = PetOf(5001);
        pet->SetBehaviour("ai-follow2", PetOf(5002));
        pet->GetOrientation()->SetYRot(c.facing);
        PetAiGoTo* const goTo = static_cast<PetAiGoTo*>(pet->GetCurrentAi());
        ASSERT_FALSE(goTo->IsTurning());
        pet->GetCollisionVolume()->Clear();
        for (const float degrees : c.blocked) {
            AddWallAhead(pet, degrees);
        }
        // Each wall blocks its own probe only.
        for (const float degrees : all) {
            EXPECT_EQ(goTo->IsDirectionBlocked(c.facing + degrees),
                      std::find(c.blocked.begin(), c.blocked.end(), degrees) != c.blocked.end())
                << c.blocked.size() << " at " << degrees;
        }
        goTo->ChooseAvoidSide();
        EXPECT_EQ(goTo->IsTurning(), c.side == 0.0f) << c.blocked.size();
        if (c.side != 0.0f) {
            EXPECT_EQ(goTo->GetAvoidSide(), c.side) << c.blocked.size();
        } else {
            EXPECT_FLOAT_EQ(pet->GetHeadingTarget(), c.turnTo) << c.facing;
        }
    }
}

TEST_F(PetWalkTest, AfterSteeringAFollowerAimsAgainOnlyAfterMoreThanTenClearFrames)
{
    LoadStandingPets({Spec(5001, 0.0f), Spec(5002, 0.0f, 20.0f)});
    Pet* const pet = PetOf(5001);
    pet->SetBehaviour("ai-follow2", PetOf(5002));
    PetAiFollow2* const follow = static_cast<PetAiFollow2*>(pet->GetCurrentAi());
    // Twice: the clear frames are counted from each steering.
    for (int round = 0; round < 2; ++round) {
        pet->GetCollisionVolume()->Clear();
        follow->ChooseAvoidSide();
        ASSERT_TRUE(follow->HasAvoided());
        // Steered off its aim, it keeps the steered heading while the way is clear.
        pet->SetHeadingTarget(30.0f);
        for (int frame = 1; frame <= 10; ++frame) {
            Frame(0.02);
            EXPECT_TRUE(follow->HasAvoided()) << round << " frame " << frame;
        }
        EXPECT_FLOAT_EQ(pet->GetHeadingTarget(), 30.0f) << round;
        Frame(0.02);
        EXPECT_FALSE(follow->HasAvoided()) << round;
        // The next frame aims at the target again (within the frame's own step).
        const Vec3f to = PetOf(5002)->GetBoundingSphere()->GetCentre() - pet->GetBoundingSphere()->GetCentre();
        Frame(0.02);
        EXPECT_NEAR(pet->GetHeadingTarget(), RadToDeg(std::atan2(to.x, to.z)), 0.5f) << round;
        ASSERT_EQ(pet->GetCurrentAi(), follow);
    }
}

TEST_F(PetWalkTest, AForagerWithNoPointInSightAfterTwentyTriesDecidesAgainASecondLater)
{
    LoadStandingPets({Spec(5001, 0.0f)});
    Pet* const pet = PetOf(5001);
    // Walls all round, 1.5 away: no point 10 away is in sight.
    pet->GetCollisionVolume()->Clear();
    for (float degrees = 0.0f; degrees < 360.0f; degrees += 5.0f) {
        AddWallAhead(pet, degrees);
    }
    pet->SetBehaviour("ai-forage2", nullptr);
    EXPECT_FLOAT_EQ(static_cast<PetAiDecide*>(pet->GetAi("pet-ai-decide"))->GetDelay(), 1.0f);
    // The decision comes at the next update.
    EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("ai-forage2"));
    pet->Update();
    EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("pet-ai-decide"));

    // Walled on one side only, it finds a point on the other (the tries come from a seeded
    // sequence).
    SeedRand(23);
    LoadStandingPets({Spec(5001, 0.0f)});
    Pet* const open = PetOf(5001);
    open->GetCollisionVolume()->Clear();
    for (float degrees = 0.0f; degrees <= 180.0f; degrees += 5.0f) {
        AddWallAhead(open, degrees);
    }
    open->SetBehaviour("ai-forage2", nullptr);
    EXPECT_FLOAT_EQ(static_cast<PetAiGoTo*>(open->GetCurrentAi())->GetTimeLimit(), 7.0f);
}

TEST_F(PetWalkTest, ADinosaurEatsThePetItReachesAndDecidesAtAnythingElse)
{
    LoadStandingPets({Spec(5001, 0.0f, 0.0f, true), Spec(5002, 0.0f, 6.0f)});
    Pet* const dino = PetOf(5001);
    PetOf(5002)->SetBehaviour("pet-ai-eaten", nullptr);
    dino->FollowObject(PetOf(5002));
    testing::internal::CaptureStdout();
    RunWhile(dino, "dino-follow", 100);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(dino->GetCurrentAi(), dino->GetAi("pet-ai-eat"));
    EXPECT_EQ(dino->GetCurrentAi()->GetTarget().GetPtr(), PetOf(5002));
    EXPECT_TRUE(dino->IsEating());
    EXPECT_NE(console.find("dino is close enough to target.\ndino - target is a pet, so eat it now!\n"), std::string::npos)
        << console;
    // It stands by its prey, then decides again after 2 s.
    const Vec3f stood = dino->GetPosition();
    RunWhile(dino, "pet-ai-eat", 100);
    EXPECT_EQ(dino->GetCurrentAi(), dino->GetAi("pet-ai-decide"));
    EXPECT_FLOAT_EQ(static_cast<PetAiDecide*>(dino->GetCurrentAi())->GetDelay(), 2.0f);
    EXPECT_FLOAT_EQ((dino->GetPosition() - stood).Length(), 0.0f);

    // The prey gone, it follows the avatar.
    PetOf(5002)->SetState(2);
    Avatar()->SetOrientation(Orientation(6.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    dino->FollowObject(Avatar());
    testing::internal::CaptureStdout();
    RunWhile(dino, "dino-follow", 100);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("dino - target is NOT a pet, go to decide state.\n"),
              std::string::npos);
    EXPECT_EQ(dino->GetCurrentAi(), dino->GetAi("ai-forage2"));
    EXPECT_FLOAT_EQ(static_cast<PetAiDecide*>(dino->GetAi("pet-ai-decide"))->GetDelay(), 0.0f);
}

TEST_F(PetWalkTest, AFleeingPetRunsAwayFromWhatItFlees)
{
    for (const float dinoX : {3.0f, 0.0f}) {
        LoadStandingPets({Spec(5001, 0.0f), Spec(5002, dinoX, 0.0f, true)});
        Pet* const pet = PetOf(5001);
        PetOf(5002)->SetBehaviour("pet-ai-eaten", nullptr);
        pet->SetBehaviour("ai-flee2", PetOf(5002));
        const Vec3f destination = static_cast<PetAiGoTo*>(pet->GetCurrentAi())->GetDestination();
        // Away from the dinosaur, or along its own heading (+z) when it stands on it.
        EXPECT_NEAR(destination.x, dinoX > 0.0f ? -10.0f : 0.0f, 1e-4f) << dinoX;
        EXPECT_NEAR(destination.z, dinoX > 0.0f ? 0.0f : 10.0f, 1e-4f) << dinoX;
        const float before = (pet->GetPosition() - PetOf(5002)->GetPosition()).Length();
        // It turns about first, then runs for 5 s.
        const int frames = RunWhile(pet, "ai-flee2", 100);
        EXPECT_LT(frames, 100) << dinoX;
        if (dinoX > 0.0f) {
            EXPECT_GT((pet->GetPosition() - PetOf(5002)->GetPosition()).Length(), before + 5.0f);
        }
    }
}

TEST_F(PetWalkTest, ForagingWalksToAPointAWholeNumberOfDegreesAway)
{
    LoadStandingPets({Spec(5001, 0.0f)});
    Pet* const pet = PetOf(5001);
    for (int i = 0; i < 10; ++i) {
        pet->SetBehaviour("ai-forage2", nullptr);
        const PetAiGoTo* const forage = static_cast<PetAiGoTo*>(pet->GetCurrentAi());
        const Vec3f to = forage->GetDestination() - pet->GetPosition();
        EXPECT_NEAR(to.Length(), 10.0f, 1e-3f);
        const float degrees = RadToDeg(std::atan2(to.x, to.z));
        EXPECT_NEAR(degrees, std::round(degrees), 1e-2f) << degrees;
        EXPECT_FLOAT_EQ(forage->GetTimeLimit(), 7.0f);
    }
    pet->SetBehaviour("ai-forage2", nullptr);
    Frame(0.1);
    const float walk = pet->GetWalkSpeed();
    EXPECT_TRUE(pet->GetSpeed() == 0.0f || pet->GetSpeed() == walk);
}

TEST_F(PetWalkTest, TheLookOutComesOnceASecondAndTakesTheNearestHerbivore)
{
    PetSpec egg = Spec(5002, 2.0f);
    egg.stage = 0;
    PetSpec eaten = Spec(5003, 2.0f, 1.0f);
    PetSpec removed = Spec(5004, 0.0f, 2.0f);
    LoadStandingPets({Spec(5001, 0.0f, 0.0f, true), egg, eaten, removed, Spec(5005, 1.5f, 1.5f, true), Spec(5006, 6.0f),
              Spec(5007, 0.0f, -6.0f), Spec(5008, 5.0f)});
    PetOf(5003)->SetState(9);
    PetOf(5004)->SetState(2);
    Dino* const dino = static_cast<Dino*>(PetOf(5001));
    dino->SetBehaviour("pet-ai-eaten", nullptr);
    for (int i = 0; i < 3; ++i) {
        Step(0.25);
        dino->LookForPrey();
    }
    EXPECT_EQ(dino->GetCurrentAi(), dino->GetAi("pet-ai-eaten"));
    Step(0.25);
    dino->LookForPrey();
    ASSERT_EQ(dino->GetCurrentAi(), dino->GetAi("dino-follow"));
    EXPECT_EQ(dino->GetCurrentAi()->GetTarget()->GetId(), 5008);
    // At equal distance the lower id; the timer starts again.
    PetOf(5008)->SetOrientation(Orientation(9.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    dino->LookForPrey();
    EXPECT_EQ(dino->GetCurrentAi()->GetTarget()->GetId(), 5008);
    for (int i = 0; i < 4; ++i) {
        Step(0.25);
        dino->LookForPrey();
    }
    EXPECT_EQ(dino->GetCurrentAi()->GetTarget()->GetId(), 5006);
}

TEST_F(PetWalkTest, TheLookOutDoesNotSeeAHerbivoreBehindAWall)
{
    for (const bool wall : {false, true}) {
        LoadStandingPets({Spec(5001, 0.0f, 0.0f, true), Spec(5002, 3.0f), Spec(5003, 0.0f, 6.0f)});
        Dino* const dino = static_cast<Dino*>(PetOf(5001));
        dino->SetBehaviour("pet-ai-eaten", nullptr);
        dino->GetCollisionVolume()->Clear();
        if (wall) {
            // Across the way to the nearer one, on +x.
            dino->GetOrientation()->SetYRot(90.0f);
            AddWallAhead(dino, 0.0f);
        }
        Step(1.0);
        dino->LookForPrey();
        ASSERT_EQ(dino->GetCurrentAi(), dino->GetAi("dino-follow")) << wall;
        EXPECT_EQ(dino->GetCurrentAi()->GetTarget()->GetId(), wall ? 5003 : 5002);
    }
}

} // namespace
