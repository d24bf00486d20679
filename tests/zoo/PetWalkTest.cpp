// Walking: turning on the spot first, arriving, a dinosaur arriving at a pet or at anything
// else, fleeing away from what it dislikes, foraging to whole-degree points, and the dinosaur's
// look-out once a second for the nearest visible hatched herbivore.
#include "core/Angle.h"
#include "runtime/Engine.h"
#include "support/PetFixture.h"
#include "world/Level.h"
#include "zoo/Dino.h"
#include "zoo/PetAiDecide.h"
#include "zoo/PetAiWalk.h"
#include "zoo/PetPlayer.h"

#include <gtest/gtest.h>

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

} // namespace
