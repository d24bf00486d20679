// A pet: a new one is an egg, its stages count hatched herbivores and make it decide, the
// per-frame update (carried, out of view, pending decisions), what it sees, its headings, time
// limit, speeds, menus and info texts, and what it lets go with its level.
#include "core/maths/Matrix.h"
#include "core/maths/Frustum.h"
#include "core/base/Random.h"
#include "runtime/Engine.h"
#include "support/HudTesting.h"
#include "support/PetFixture.h"
#include "world/levels/Level.h"
#include "zoo/pets/Dino.h"
#include "zoo/view/HudMenu.h"
#include "zoo/pets/PetAi.h"
#include "zoo/pets/PetAiDecide.h"
#include "zoo/items/PetCounters.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetHouse.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/PetTree.h"
#include "zoo/view/TutorialBox.h"
#include "zoo/pets/Veg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

class PetTest : public PetZooTest
{
protected:
    // Out of every view: drawn against a frustum that holds only the origin's unit cube.
    static void Unseen(Pet* pet)
    {
        Matrix identity;
        identity.SetIdentity();
        Frustum::Instance()->SetPlanes(identity, identity);
        pet->DrawIfInFrustum(*Frustum::Instance());
        ASSERT_FALSE(pet->WasDrawn());
    }

    // Makes current a behaviour that only keeps the time limit, as every behaviour does under
    // its own steps; the pet holds it.
    static PetAi* Idle(Pet* pet)
    {
        PetAi* const ai = new PetAi;
        pet->Npc::SetBehaviour(ai);
        return ai;
    }
};

TEST_F(PetTest, ANewPetIsAnEggWithoutAMesh)
{
    testing::internal::CaptureStdout();
    const RCPtr<Pet> pet = new Veg;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "<pet with no mesh> ReDecide: go back to decide state\n");
    EXPECT_TRUE(pet->IsEgg());
    EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("pet-ai-egg"));
    EXPECT_EQ(pet->GetStage(), 0);
    EXPECT_TRUE(pet->IsSecondPass());
    pet->SetSpecies("rabbit");
    EXPECT_EQ(pet->GetDisplayName(), "rabbit egg");
    for (const char* name : {"ai-follow2", "ai-flee2", "pet-ai-eat", "sleep", "pet-ai-eaten", "ai-forage2",
                             "pet-ai-lay-egg", "pet-ai-set-task", "gotosleep", "wakeup", "dino-follow", "pet-ai-decide"}) {
        EXPECT_NE(pet->GetAi(name), nullptr) << name;
    }
    EXPECT_NE(dynamic_cast<DinoDecide*>(RCPtr<Pet>(new Dino)->GetAi("pet-ai-decide")), nullptr);
    EXPECT_EQ(dynamic_cast<DinoDecide*>(pet->GetAi("pet-ai-decide")), nullptr);
    // A name that is not filed changes nothing.
    pet->SetBehaviour("turn", nullptr);
    EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("pet-ai-egg"));
    EXPECT_TRUE(pet->IsEgg());
}

TEST_F(PetTest, HatchedHerbivoresAreCountedOnce)
{
    PetSpec egg = At(5004, 4.0f);
    egg.stage = 0;
    PetSpec secondEgg = At(5005, 5.0f);
    secondEgg.stage = 0;
    PetSpec dino = At(5006, 6.0f);
    dino.carnivore = true;
    LoadPets({At(5001, 1.0f), At(5002, 2.0f), At(5003, 3.0f), egg, secondEgg, dino});
    EXPECT_EQ(GetNumHerbivorePets(), 3);
    EXPECT_EQ(PetOf(5001)->GetCurrentAi(), PetOf(5001)->GetAi("pet-ai-decide"));
    EXPECT_TRUE(PetOf(5004)->IsEgg());
    EXPECT_EQ(PetOf(5006)->GetSpecies(), "dino");
    EXPECT_EQ(PetOf(5001)->GetSpecies(), "rabbit");

    Pet* const hatching = PetOf(5004);
    hatching->SetStage(0);
    EXPECT_EQ(GetNumHerbivorePets(), 3);
    EXPECT_TRUE(hatching->IsEgg());
    hatching->NextStage();
    EXPECT_EQ(GetNumHerbivorePets(), 4);
    EXPECT_EQ(hatching->GetCurrentAi(), hatching->GetAi("pet-ai-decide"));
    EXPECT_EQ(hatching->GetMeshes().size(), 6u);
    hatching->SetBehaviour("ai-forage2", nullptr);
    // In its last stage: no count, no decision.
    hatching->NextStage();
    EXPECT_EQ(GetNumHerbivorePets(), 4);
    EXPECT_EQ(hatching->GetCurrentAi(), hatching->GetAi("ai-forage2"));
    ResetPetCounters();
    EXPECT_EQ(GetNumHerbivorePets(), 0);
}

TEST_F(PetTest, ACarriedPetTurnsAboveItsCarrierAndDoesNotAge)
{
    LoadPets({At(5001, 1.0f)});
    Pet* const pet = PetOf(5001);
    Avatar()->SetCarried(pet);
    ASSERT_EQ(pet->GetCarrier(), Avatar());
    const float yRot = pet->GetOrientation()->GetYRot();
    for (int i = 0; i < 4; ++i) {
        Frame(0.25);
    }
    EXPECT_NEAR(pet->GetOrientation()->GetYRot(), yRot + 90.0f, 1e-3f);
    EXPECT_EQ(pet->GetAge(), 0.0f);
    EXPECT_EQ(pet->GetStats()->GetHunger(), 0.0f);
    // In the carrier's arms, held out of its middle.
    const Vec3f out = pet->GetPosition() - Avatar()->GetPosition();
    EXPECT_NEAR(out.y, 0.7f, 1e-4f);
    EXPECT_NEAR(Vec3f(out.x, 0.0f, out.z).Length(), 0.6f, 1e-4f);
    EXPECT_EQ(ShownHudLabels().size(), 1u);
}

TEST_F(PetTest, OutOfViewItsBehaviourRunsOncePerIntervalAndItGetsHungryEveryFrame)
{
    LoadPets({At(5001, 30.0f)});
    Pet* const pet = PetOf(5001);
    pet->SetBehaviour("pet-ai-egg", nullptr);
    Unseen(pet);
    PetAi* const ai = pet->GetCurrentAi();
    // Frames of 1/32 s: with the interval 1.0 the behaviour runs on the first and on every 32nd.
    std::vector<int> ran;
    float elapsed = ai->GetElapsed();
    for (int frame = 1; frame <= 70; ++frame) {
        Frame(1.0 / 32.0);
        if (ai->GetElapsed() != elapsed) {
            ran.push_back(frame);
            elapsed = ai->GetElapsed();
        }
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 33, 65}));
    EXPECT_NEAR(pet->GetStats()->GetHunger(), 70.0f / 32.0f, 1e-4f);
    EXPECT_NEAR(pet->GetAge(), 70.0f / 32.0f, 1e-4f);
}

TEST_F(PetTest, APendingDecisionWaitsWhileThePetIsEatenOrRemoved)
{
    LoadPets({At(5001, 1.0f)});
    Pet* const pet = PetOf(5001);
    for (const int state : {9, 2}) {
        pet->SetBehaviour("ai-forage2", nullptr);
        pet->SetState(state);
        pet->ReDecide(0.5f);
        Frame();
        EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("ai-forage2")) << state;
    }
    pet->SetState(0);
    Frame();
    EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("pet-ai-decide"));
    EXPECT_FLOAT_EQ(static_cast<PetAiDecide*>(pet->GetCurrentAi())->GetDelay(), 0.5f);
}

TEST_F(PetTest, PastItsTimeLimitABehaviourGivesWayToOneDecisionAfterTwoSeconds)
{
    LoadPets({At(5001, 1.0f)});
    Pet* const pet = PetOf(5001);
    PetAi* const idle = Idle(pet);
    int frames = 0;
    while (pet->GetCurrentAi() == idle && frames < 200) {
        Frame(0.25);
        ++frames;
    }
    // Over 5 s on the 21st frame; the switch comes with the next update.
    EXPECT_EQ(frames, 22);
    PetAiDecide* const decide = static_cast<PetAiDecide*>(pet->GetCurrentAi());
    EXPECT_FLOAT_EQ(decide->GetDelay(), 2.0f);
    // It counts on from its one activation, which had a frame of its own.
    Frame(0.25);
    Frame(0.25);
    EXPECT_FLOAT_EQ(decide->GetElapsed(), 0.75f);
}

TEST_F(PetTest, HeadingsWrapAndANonNumberKeepsTheTarget)
{
    LoadPets({At(5001, 1.0f)});
    Pet* const pet = PetOf(5001);
    PetAi* const ai = pet->GetCurrentAi();
    ai->SetHeading(540.0f);
    EXPECT_FLOAT_EQ(pet->GetHeadingTarget(), 180.0f);
    ai->SetHeading(-190.0f);
    EXPECT_FLOAT_EQ(pet->GetHeadingTarget(), 170.0f);
    ai->SetHeading(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(pet->GetHeadingTarget(), 170.0f);
}

TEST_F(PetTest, SpeedsFollowTheSize)
{
    PetSpec small = At(5001, 1.0f);
    small.size = 0.5f;
    PetSpec dino = At(5002, 3.0f);
    dino.carnivore = true;
    dino.size = 0.6f;
    LoadPets({small, dino});
    EXPECT_FLOAT_EQ(PetOf(5001)->GetRunSpeed(), 1.25f);
    EXPECT_FLOAT_EQ(PetOf(5001)->GetWalkSpeed(), 2.0f * 0.5f / 1.2f);
    EXPECT_FLOAT_EQ(PetOf(5002)->GetRunSpeed(), 4.5f * 0.5f);
    EXPECT_FLOAT_EQ(PetOf(5002)->GetWalkSpeed(), 2.5f * 0.5f);
    EXPECT_FLOAT_EQ(PetOf(5002)->GetSightRadius(), 80.0f);
    EXPECT_FLOAT_EQ(PetOf(5001)->GetSightRadius(), 10.0f);
}

TEST_F(PetTest, SizesAboveTheLargestOrNoSizeAtAllAreRefused)
{
    LoadPets({At(5001, 1.0f)});
    Pet* const pet = PetOf(5001);
    const float radius = pet->GetBoundingSphere()->GetRadius();
    for (const float refused : {1.3f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        pet->SetSize(refused);
        EXPECT_FLOAT_EQ(pet->GetSize(), 1.0f) << refused;
    }
    pet->SetSize(0.5f);
    EXPECT_FLOAT_EQ(pet->GetSize(), 0.5f);
    EXPECT_FLOAT_EQ(pet->GetBoundingSphere()->GetRadius(), radius * 0.5f);
    EXPECT_FLOAT_EQ(pet->GetShadowSize(), 0.5f);
}

TEST_F(PetTest, InfoTextsChangeOnlyPastEachBound)
{
    // With a largest size of 2 the growth ratios are exact.
    UsePetSettings("pet-max-size 2\n");
    LoadPets({At(5001, 1.0f)});
    Pet* const pet = PetOf(5001);
    struct Case
    {
        float size;
        const char* text;
    };
    const Case cases[] = {
        {1.0f, "This pet is just a baby!"},        {1.02f, "This pet is still quite small."},
        {1.4f, "This pet is still quite small."},  {1.42f, "This pet is quite big!"},
        {1.8f, "This pet is quite big!"},          {1.98f, "This pet is nearly fully grown!"},
        {2.0f, "This pet is fully grown.$Fully grown pets can lay eggs!@This pet needs a lot more food to lay an egg though."},
    };
    for (const Case& c : cases) {
        pet->SetSize(c.size);
        EXPECT_EQ(GetPetInfoText(pet), std::string("A rabbit$") + c.text) << c.size;
    }
    PetSpec egg = At(5002, 2.0f);
    egg.stage = 0;
    LoadPets({egg});
    EXPECT_EQ(GetPetInfoText(PetOf(5002)), "An egg.. I wonder what kind of pet will hatch from it ?");
}

TEST_F(PetTest, MenusOfEggsHerbivoresAndDinosaurs)
{
    PetSpec egg = At(5001, 1.0f);
    egg.stage = 0;
    PetSpec dino = At(5003, 3.0f);
    dino.carnivore = true;
    LoadPets({egg, At(5002, 2.0f), dino});
    PetOf(5001)->ShowMenu();
    EXPECT_EQ(ShownHudLabels(), (std::vector<std::string>{"pick up egg"}));
    Avatar()->SetCarried(PetOf(5001));
    EXPECT_EQ(ShownHudLabels(), (std::vector<std::string>{"hatch"}));
    PetOf(5002)->ShowMenu();
    EXPECT_EQ(ShownHudLabels(), (std::vector<std::string>{"info", "pick up rabbit"}));
    PetOf(5003)->ShowMenu();
    EXPECT_EQ(ShownHudLabels(), (std::vector<std::string>{"info"}));
    HudMenu::Instance()->PressButton(0);
    EXPECT_TRUE(ShownHudLabels().empty());
    // The info text's two lines, however the box wraps them.
    ASSERT_EQ(TutorialBox::Instance()->GetPages().size(), 1u);
    std::string shown;
    for (const std::string& line : TutorialBox::Instance()->GetPages()[0]) {
        shown += (shown.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(shown, "A dino This pet is quite big!");
}

// A pet the player named is called by its name in its menu, its info text and its epitaph; an
// unnamed one keeps its species, and an egg is an egg in its menu.
TEST_F(PetTest, ANamedPetIsCalledByItsNameWhereTheGameSpeaksOfIt)
{
    struct Case
    {
        const char* name;
        int stage;
        std::vector<std::string> menu;
        const char* info;
        const char* memory;
        const char* rip;
    };
    const Case cases[] = {
        {"", 1, {"info", "pick up rabbit"}, "A rabbit$", "In memory of your rabbit - ", "RIP rabbit - "},
        {"Bramble", 1, {"info", "pick up Bramble"}, "Bramble, a rabbit$", "In memory of Bramble - ", "RIP Bramble - "},
        {"", 0, {"pick up egg"}, "An egg..", nullptr, nullptr},
        // Before it hatches it is offered as an egg, not by the name of a pet the player has
        // not met.
        {"Bramble", 0, {"pick up egg"}, "Bramble$An egg..", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in stage " + std::to_string(c.stage));
        PetSpec spec = At(5001, 1.0f);
        spec.stage = c.stage;
        spec.name = c.name;
        LoadPets({spec});
        Pet* const pet = PetOf(5001);
        ASSERT_NE(pet, nullptr);
        pet->ShowMenu();
        EXPECT_EQ(ShownHudLabels(), c.menu);
        EXPECT_EQ(GetPetInfoText(pet).rfind(c.info, 0), 0u) << GetPetInfoText(pet);
        if (c.memory == nullptr) {
            continue;
        }
        // Both openings, whichever the draws give.
        bool memory = false;
        bool rip = false;
        for (int seed = 0; seed < 40 && !(memory && rip); ++seed) {
            SeedRand(seed);
            const std::string epitaph = pet->MakeEpitaph();
            memory = memory || epitaph.rfind(c.memory, 0) == 0;
            rip = rip || epitaph.rfind(c.rip, 0) == 0;
            EXPECT_TRUE(epitaph.rfind(c.memory, 0) == 0 || epitaph.rfind(c.rip, 0) == 0) << epitaph;
        }
        EXPECT_TRUE(memory && rip);
    }
}

TEST_F(PetTest, ItSeesNearPetsAndTheAvatarAndForgetsWhatGoes)
{
    PetSpec egg = At(5004, 2.0f, 20.0f);
    egg.stage = 0;
    LoadPets({At(5001, 0.0f, 20.0f), At(5002, 10.0f, 20.0f), At(5003, 10.01f, 20.0f), egg});
    Avatar()->SetOrientation(Orientation(0.0f, 0.0f, 25.0f, 0.0f, 0.0f, 0.0f));
    Pet* const pet = PetOf(5001);
    Pet* const egged = PetOf(5004);
    egged->UpdateNearbyObject(pet);
    EXPECT_TRUE(egged->GetNearbyIds().empty());

    // At the sight radius it is seen, beyond it not.
    pet->SetBehaviour("pet-ai-eat", nullptr);
    pet->UpdateNearbyObject(PetOf(5002));
    pet->UpdateNearbyObject(PetOf(5003));
    pet->UpdateNearbyObject(Avatar());
    EXPECT_EQ(pet->GetNearbyIds(), (std::set<int>{1, 5002}));
    struct Case
    {
        int state;
        bool seen;
    };
    for (const Case& c : {Case{19, true}, Case{9, false}, Case{19, false}, Case{2, false}, Case{0, true}}) {
        PetOf(5002)->SetState(c.state);
        pet->UpdateNearbyObject(PetOf(5002));
        EXPECT_EQ(pet->GetNearbyIds().count(5002), c.seen ? 1u : 0u) << c.state;
    }
    pet->UpdateNearbyObject(egged);
    PetOf(5004)->SetOrientation(Orientation(20.0f, 0.0f, 20.0f, 0.0f, 0.0f, 0.0f));
    pet->UpdateNearbyObject(PetOf(5004));
    EXPECT_EQ(pet->GetNearbyIds().count(5004), 0u);

    // While eating, what comes into sight makes no new decision.
    Frame();
    EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("pet-ai-eat"));
    // Otherwise it decides at once, with no delay.
    PetAi* const idle = Idle(pet);
    pet->UpdateNearbyObject(PetOf(5003));
    Frame();
    EXPECT_EQ(pet->GetCurrentAi(), idle);
    PetOf(5003)->SetOrientation(Orientation(5.0f, 0.0f, 20.0f, 0.0f, 0.0f, 0.0f));
    pet->UpdateNearbyObject(PetOf(5003));
    Frame();
    EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("ai-forage2"));
    EXPECT_FLOAT_EQ(static_cast<PetAiDecide*>(pet->GetAi("pet-ai-decide"))->GetDelay(), 0.0f);
}

// Trees, houses and fruit that lies about count as much as pets do: seen within the sight
// radius, forgotten beyond it; fruit on its tree is not looked at.
TEST_F(PetTest, ItSeesTreesHousesAndLyingFruitAndForgetsThemBeyondItsSight)
{
    testing::internal::CaptureStdout();
    LoadZoo(PetEntryText(At(5001, 0.0f, 20.0f)) + "pet-food\n0\ncrate.comp\n0\n0\n25\n0\n0\n0\n");
    testing::internal::GetCapturedStdout();
    Pet* const pet = PetOf(5001);
    pet->SetBehaviour("pet-ai-eat", nullptr);
    const RCPtr<GameObject> tree = new PetTree;
    const RCPtr<GameObject> house = new PetHouse;
    tree->SetId(601);
    house->SetId(602);
    RCPtr<PetFood> fruit;
    for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
        fruit = fruit ? fruit : RCPtr<PetFood>(dynamic_cast<PetFood*>(object.GetPtr()));
    }
    ASSERT_TRUE(fruit);
    // Level with the pet's centre, so that the distance is along z alone.
    const float height = pet->GetBoundingSphere()->GetCentre().y;
    struct Case
    {
        const char* what;
        GameObject* object;
        float z;
        int state;
        bool seen;
    };
    const Case cases[] = {
        {"a tree at 5", tree.GetPtr(), 25.0f, 0, true},
        {"the tree beyond the radius", tree.GetPtr(), 30.5f, 0, false},
        {"a house at 10", house.GetPtr(), 30.0f, 0, true},
        {"the house beyond the radius", house.GetPtr(), 30.01f, 0, false},
        {"lying fruit at 5", fruit.GetPtr(), 25.0f, PetTakeable::STATE_LYING, true},
        {"the fruit rolled beyond the radius", fruit.GetPtr(), 31.0f, PetTakeable::STATE_LYING, false},
        {"fruit on its tree", fruit.GetPtr(), 25.0f, PetFood::STATE_ON_TREE, false},
    };
    for (const Case& c : cases) {
        if (auto* food = dynamic_cast<PetFood*>(c.object)) {
            food->PetTakeableComp::SetState(c.state);
        }
        c.object->GetBoundingSphere()->SetCentre(Vec3f(0.0f, height, c.z));
        pet->UpdateNearbyObject(c.object);
        EXPECT_EQ(pet->GetNearbyIds().count(c.object->GetId()), c.seen ? 1u : 0u) << c.what;
    }
}

// Asleep, what comes into sight leaves the sleep alone; awake, it decides at once.
TEST_F(PetTest, AnAsleepPetDoesNotDecideOnWhatComesIntoSight)
{
    LoadPets({At(5001, 0.0f, 20.0f), At(5002, 3.0f, 20.0f), At(5003, -3.0f, 20.0f)});
    Pet* const pet = PetOf(5001);
    PetAi* const idle = Idle(pet);
    pet->SetAsleep(true);
    pet->UpdateNearbyObject(PetOf(5002));
    EXPECT_EQ(pet->GetNearbyIds().count(5002), 1u);
    Frame();
    EXPECT_EQ(pet->GetCurrentAi(), idle);
    pet->SetAsleep(false);
    pet->UpdateNearbyObject(PetOf(5003));
    Frame();
    EXPECT_NE(pet->GetCurrentAi(), idle);
}

// A walking avatar passes through hatched pets, so that they neither stop nor crowd it; an egg
// is in its way, and so is a pet while the avatar stands.
// Hatched pets never stand in the avatar's way, walking or standing (a pet that walks into a
// standing avatar would push it); an egg does, either way.
TEST_F(PetTest, TheAvatarPassesThroughHatchedPetsButNotEggsWalkingOrStanding)
{
    PetSpec egg = At(5002, 3.0f);
    egg.stage = 0;
    PetSpec dino = At(5003, -3.0f);
    dino.carnivore = true;
    LoadPets({At(5001, 2.0f), egg, dino});
    PetPlayer* const avatar = Avatar();
    struct ObstacleCase
    {
        bool walking;
        int pet;
        bool obstacle;
    };
    const ObstacleCase cases[] = {
        {false, 5001, false}, {false, 5003, false}, {false, 5002, true},
        {true, 5001, false},  {true, 5003, false},  {true, 5002, true},
    };
    for (const ObstacleCase& c : cases) {
        avatar->SetDestination(c.walking ? Vec3f(10.0f, 0.0f, 0.0f) : avatar->GetPosition());
        if (!c.walking) {
            Frame();
        }
        ASSERT_EQ(avatar->IsWalking(), c.walking);
        EXPECT_EQ(avatar->IsObstacle(*PetOf(c.pet)), c.obstacle) << (c.walking ? "walking, " : "standing, ") << c.pet;
    }
}

TEST_F(PetTest, ADinosaurWalksThroughHerbivoresButNotThroughDinosaurs)
{
    PetSpec dino = At(5001, 0.0f);
    dino.carnivore = true;
    PetSpec other = At(5003, 0.5f);
    other.carnivore = true;
    LoadPets({dino, At(5002, -0.5f), other});
    // Only the other pets' own volumes: each a unit cube of 10 walls.
    for (const int id : {5001, 5002, 5003}) {
        PetOf(id)->RecalcOwnCollisionVolume();
    }
    PetOf(5001)->RecalcCollisionVolume();
    PetOf(5002)->RecalcCollisionVolume();
    const size_t cube = PetOf(5003)->GetOwnCollisionVolume()->GetWalls().size();
    ASSERT_GT(cube, 0u);
    EXPECT_EQ(PetOf(5001)->GetCollisionVolume()->GetWalls().size(), cube);
    EXPECT_EQ(PetOf(5002)->GetCollisionVolume()->GetWalls().size(), 2 * cube);
}

TEST_F(PetTest, LeavingItsLevelLetsGoOfWhatItAimsAt)
{
    PetSpec dino = At(5001, 0.0f);
    dino.carnivore = true;
    PetSpec rabbit = At(5002, 6.0f);
    rabbit.idLikings = "1\n5001\n-3.0\n";
    LoadPets({dino, rabbit});
    const RCPtr<Pet> hunter = PetOf(5001);
    const RCPtr<Pet> prey = PetOf(5002);
    hunter->FollowObject(prey.GetPtr());
    prey->UpdateNearbyObject(hunter.GetPtr());
    prey->SetBehaviour("pet-ai-decide", nullptr);
    ASSERT_EQ(prey->GetCurrentAi(), prey->GetAi("pet-ai-decide"));
    ASSERT_STREQ(static_cast<PetAiDecide*>(prey->GetCurrentAi())->GetChosen().behaviour, "ai-flee2");
    Frame();
    ASSERT_EQ(prey->GetCurrentAi(), prey->GetAi("ai-flee2"));
    ASSERT_EQ(prey->GetCurrentAi()->GetTarget().GetPtr(), hunter.GetPtr());
    ASSERT_EQ(hunter->GetCurrentAi()->GetTarget().GetPtr(), prey.GetPtr());
    // A new game mid-chase: the next zoo replaces this one, and only these two references are
    // left.
    level = nullptr;
    LoadPets({});
    EXPECT_EQ(hunter->GetRefCount(), 1);
    EXPECT_EQ(prey->GetRefCount(), 1);
    EXPECT_TRUE(prey->GetNearbyIds().empty());
}

TEST_F(PetTest, AnObjectErasedWhileSeenIsSkipped)
{
    PetSpec rabbit = At(5001, 0.0f);
    rabbit.idLikings = "1\n5002\n2.0\n";
    LoadPets({rabbit, At(5002, 6.0f)});
    Pet* const pet = PetOf(5001);
    pet->UpdateNearbyObject(PetOf(5002));
    level->RemoveGameObject(5002);
    ASSERT_EQ(PetOf(5002), nullptr);
    pet->SetBehaviour("pet-ai-decide", nullptr);
    EXPECT_STREQ(static_cast<PetAiDecide*>(pet->GetCurrentAi())->GetChosen().behaviour, "ai-forage2");
}

} // namespace
