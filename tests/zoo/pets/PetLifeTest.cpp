// The turning points of a pet's life in a test zoo with the play state's camera: meals and
// growth, refused meals, laying (readiness, the egg, breeding), hatching, being eaten (notices,
// graves, the end of the game) and the life behaviours' timing and camera cuts.
#include "core/base/Random.h"
#include "runtime/Engine.h"
#include "support/LifeFixture.h"
#include "support/MemoryText.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "zoo/items/BoxMap.h"
#include "zoo/items/Grave.h"
#include "zoo/view/HudMenu.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/pets/PetAi.h"
#include "zoo/pets/PetAiDecide.h"
#include "zoo/items/PetBlock.h"
#include "zoo/pets/PetBreeding.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetCounters.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetGate.h"
#include "zoo/pets/PetLife.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/TutorialBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Above the ids 5001 to 5005, so that a test can have five herbivores and the dinosaur side by
// side.
constexpr int DINO = 5006;

PetSpec Dinosaur(int id, float x)
{
    // The flag alone makes the difference; place and other values are those of the herbivores that
    // At gives.
    PetSpec spec = At(id, x);
    spec.carnivore = true;
    return spec;
}

PetSpec Egg(int id, float x)
{
    PetSpec spec = At(id, x);
    // Stage 0 is what makes a pet an egg.
    spec.stage = 0;
    return spec;
}

class PetLifeTest : public LifeZooTest
{
protected:
    // Graves are found by type because their ids are handed out by the game. The counted pointers
    // keep the graves alive even if the engine lets go of them.
    static std::vector<RCPtr<Grave>> Graves()
    {
        std::vector<RCPtr<Grave>> graves;
        for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
            if (auto* grave = dynamic_cast<Grave*>(object.GetPtr())) {
                graves.push_back(RCPtr<Grave>(grave));
            }
        }
        return graves;
    }
};

// A meal adds 0.1 as long as the result stays below the limit: from 0.5 six meals lead to 1.1, and
// the seventh, which would reach 1.2, leaves the size as it is. From 1.15 not even one step fits.
TEST_F(PetLifeTest, MealsGrowAPetByStepsThatStopBelowTheLargestSize)
{
    struct Case
    {
        float size;
        int meals;
        float expected;
    };
    // Added up step by step as the pet does it, since six float additions need not give the same
    // number as 0.5 + 0.6.
    float sixSteps = 0.5f;
    for (int i = 0; i < 6; ++i) {
        sixSteps += 0.1f;
    }
    const Case cases[] = {{1.15f, 1, 1.15f}, {0.5f, 1, 0.6f}, {0.5f, 6, sixSteps}, {0.5f, 7, sixSteps}};
    for (const Case& c : cases) {
        PetSpec rabbit = At(5001, 3.0f);
        rabbit.size = c.size;
        LoadLife({rabbit});
        Pet* const pet = PetOf(5001);
        const float radius = pet->GetBoundingSphere()->GetRadius();
        for (int i = 0; i < c.meals; ++i) {
            // The same crate serves for all the meals: state 0 undoes the removal, and the hunger
            // is raised again so that its fall to 0 shows with each meal.
            Crate()->SetState(0);
            pet->GetStats()->SetHunger(30.0f);
            ASSERT_TRUE(pet->Eat(Crate()));
            EXPECT_EQ(Crate()->GetState(), GameObject::STATE_REMOVED);
            EXPECT_EQ(pet->GetStats()->GetHunger(), 0.0f);
        }
        SCOPED_TRACE(std::to_string(c.size) + " after " + std::to_string(c.meals));
        EXPECT_FLOAT_EQ(pet->GetSize(), c.expected);
        // The sphere grows in proportion to the size: a step from 0.5 to 0.6 makes its radius 1.2
        // times as large.
        EXPECT_NEAR(pet->GetBoundingSphere()->GetRadius(), radius * c.expected / c.size, 1e-4f);
        // A meal that adds no size still counts towards the next egg.
        EXPECT_EQ(pet->GetStats()->GetMealsSinceEgg(), static_cast<float>(c.meals));
        // Crates are food but not pets, so this count, which the notices use, stays at 0.
        EXPECT_EQ(pet->GetPetsEaten(), 0);
    }
    // Makes sure that the sum used as an expectation is the 1.1 it is meant to be, within
    // rounding.
    EXPECT_NEAR(sixSteps, 1.1f, 1e-5f);
}

// A refusal has to leave everything alone: the target's state, the counts of the dinosaur and of
// the zoo, the meals towards an egg, and no grave may appear.
TEST_F(PetLifeTest, ADinosaurRefusesWhatIsCarriedBeingEatenGoneAnEggADinosaurOrOneInAnotherRoom)
{
    struct Case
    {
        const char* what;
        int id;
        int state;
        int room;
    };
    // State and room are the two things a case changes. The egg and the dinosaur keep state 0 and
    // room 0, so what they are must be the reason for the refusal.
    const Case cases[] = {{"a herbivore being eaten", 5001, GameObject::STATE_DYING, 0},
                          {"a dead herbivore", 5001, GameObject::STATE_REMOVED, 0},
                          {"a carried herbivore", 5001, PetTakeable::STATE_CARRIED, 0},
                          {"an egg", 5004, 0, 0},
                          {"a dinosaur", 5007, 0, 0},
                          {"a carried crate", 100, PetTakeable::STATE_CARRIED, 0},
                          {"a herbivore gone through a doorway, a step away", 5001, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadLife({At(5001, 1.0f), Egg(5004, 2.0f), Dinosaur(DINO, 0.0f), Dinosaur(5007, 3.0f)});
        Pet* const dino = PetOf(DINO);
        GameObject* const target = Engine::Instance()->GetGameObjectAs<GameObject>(c.id).GetPtr();
        target->SetState(c.state);
        // A move to room 1 leaves the position as it is, so the prey is still one unit away and
        // distance alone would allow the meal.
        Engine::Instance()->SetGameObjectRoom(c.id, c.room);
        // Taken after the state and the room are set, so that a change here can only come from the
        // meal.
        const int herbivores = GetNumHerbivorePets();
        EXPECT_FALSE(dino->Eat(target));
        EXPECT_EQ(target->GetState(), c.state);
        EXPECT_EQ(dino->GetPetsEaten(), 0);
        EXPECT_EQ(GetNumPetsEaten(), 0);
        EXPECT_EQ(GetNumHerbivorePets(), herbivores);
        EXPECT_EQ(dino->GetStats()->GetMealsSinceEgg(), 0.0f);
        EXPECT_TRUE(Graves().empty());
    }
}

TEST_F(PetLifeTest, ARefusedMealCutsNothingAndTheEaterStandsItsFiveSecondsOut)
{
    LoadLife({At(5001, 1.0f), Dinosaur(DINO, 0.0f)});
    Pet* const dino = PetOf(DINO);
    Pet* const prey = PetOf(5001);
    // Already being eaten, so the meal is refused while the eating behaviour still starts.
    prey->SetState(GameObject::STATE_DYING);
    // Noted before the behaviour starts, as the cut would come with the meal.
    const int before = CameraTargetId();
    dino->SetBehaviour("pet-ai-eat", prey);
    Frames(1, 0.5);
    EXPECT_EQ(CameraTargetId(), before);
    EXPECT_EQ(prey->GetState(), GameObject::STATE_DYING);
    // Elapsed 5.0 after ten half seconds: still eating; past it the decision follows.
    Frames(9, 0.5);
    EXPECT_EQ(dino->GetCurrentAi(), dino->GetAi("pet-ai-eat"));
    // The limit has to be passed and not just reached: at exactly 5.0 s the eater was still
    // standing, and these frames bring it to 6.0.
    Frames(2, 0.5);
    EXPECT_EQ(dino->GetCurrentAi(), dino->GetAi("pet-ai-decide"));
}

// Lying fruit bumped into makes a pet decide again after 0.1 s, but not a pet deciding or eating
// already, an egg, or fruit on its tree; fruit dropped draws a herbivore whose behaviour wants
// it, never a dinosaur; the fruit eaten shrinks away under a burp.
TEST_F(PetLifeTest, FruitBumpedIntoOrDroppedDrawsAHerbivoreToTheMeal)
{
    const std::string fruitEntry = "pet-food\n0\ncrate.comp\n1\n0\n1\n0\n0\n0\n";
    // The fruit belongs to the engine and the pointer is good until the next zoo is loaded, which
    // is why it is fetched again below.
    const auto loadFruit = [this] {
        PetFood* fruit = nullptr;
        for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
            fruit = fruit ? fruit : dynamic_cast<PetFood*>(object.GetPtr());
        }
        // What the pets see at first is behind them.
        Frames(3);
        return fruit;
    };
    LoadLife({Dinosaur(DINO, 0.0f)}, fruitEntry);
    PetFood* fruit = loadFruit();
    ASSERT_NE(fruit, nullptr) << loadConsole;
    // Foraging would let a herbivore be drawn away, as the end of this test shows; here it is the
    // dinosaur's kind that keeps it from the fruit.
    PetOf(DINO)->SetBehaviour("ai-forage2", nullptr);
    fruit->SetState(PetTakeable::STATE_LYING);
    EXPECT_EQ(PetOf(DINO)->GetCurrentAi(), PetOf(DINO)->GetAi("ai-forage2"));

    LoadLife({At(5001, 1.0f), Egg(5004, 2.0f)}, fruitEntry);
    fruit = loadFruit();
    ASSERT_NE(fruit, nullptr) << loadConsole;
    Pet* const pet = PetOf(5001);
    Pet* const egg = PetOf(5004);
    // On its tree; dropped from there (which draws the pets) only when a case says so.
    fruit->SetState(PetFood::STATE_ON_TREE);
    // The frame after the bump gives the pet the chance to act on it, so a behaviour that is
    // unchanged afterwards was really left alone.
    const auto bumped = [&](Pet* bumper) {
        bumper->OnCollision(fruit);
        Frames(1);
    };
    // A behaviour that keeps only its time limit, so that nothing but the bump decides.
    PetAi* const idle = new PetAi;
    // The base class takes a behaviour object, while the pet's own SetBehaviour takes a name.
    pet->Npc::SetBehaviour(idle);
    bumped(pet);
    EXPECT_EQ(pet->GetCurrentAi(), idle);
    // Calls the base version on purpose: the fruit's own SetState would draw the pets as it falls,
    // and then the bump would not be what makes the pet decide.
    fruit->PetTakeableComp::SetState(PetTakeable::STATE_LYING);
    bumped(pet);
    ASSERT_EQ(pet->GetCurrentAi(), pet->GetAi("pet-ai-decide"));
    auto* const deciding = static_cast<PetAiDecide*>(pet->GetCurrentAi());
    EXPECT_FLOAT_EQ(deciding->GetDelay(), 0.1f);
    // Deciding, it keeps counting its wait: touching the fruit does not start it afresh.
    pet->ReDecide(1.0f);
    Frames(1);
    const float waited = deciding->GetElapsed();
    bumped(pet);
    EXPECT_EQ(pet->GetCurrentAi(), deciding);
    // The elapsed time has gone on from its value before the bump; a new start would have put it
    // back near 0.
    EXPECT_GT(deciding->GetElapsed(), waited);
    pet->SetBehaviour("pet-ai-eat", nullptr);
    bumped(pet);
    EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("pet-ai-eat"));
    bumped(egg);
    EXPECT_TRUE(egg->IsEgg());
    // The egg is bumped by the same lying fruit that made the other pet decide, and stays with its
    // own behaviour.
    EXPECT_EQ(egg->GetCurrentAi(), egg->GetAi("pet-ai-egg"));

    pet->SetBehaviour("ai-forage2", nullptr);
    // The fruit has to hang again first, since pets are drawn by the change from the tree to lying
    // and not by fruit that lies already.
    fruit->SetState(PetFood::STATE_ON_TREE);
    fruit->SetState(PetTakeable::STATE_LYING);
    EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("ai-follow2"));
    EXPECT_EQ(pet->GetCurrentAi()->GetTarget().GetPtr(), fruit);

    PassSoundRests();
    // Empties the record so that the one burp counted below belongs to this meal.
    m_sound->calls.clear();
    const float size = pet->GetSize();
    // The bite happens as the behaviour starts, so its results can be checked without running a
    // frame.
    pet->SetBehaviour("pet-ai-eat", fruit);
    // Fruit goes into the dying state to shrink away, while an eaten crate is removed at once.
    EXPECT_EQ(fruit->GetState(), GameObject::STATE_DYING);
    EXPECT_EQ(std::count_if(m_sound->calls.begin(), m_sound->calls.end(),
                            [](const std::string& call) { return call.find("/burp.wav ") != std::string::npos; }),
              1);
    EXPECT_NEAR(pet->GetSize() - size, 0.1f, 1e-5f);
}

// A gate that has swung draws every pet whose behaviour wants it, a dinosaur as well as a
// herbivore; a behaviour that wants nothing keeps the pet where it is.
TEST_F(PetLifeTest, AGateThatSwungDrawsAnyPetWhoseBehaviourWantsIt)
{
    LoadLife({At(5001, 1.0f), Dinosaur(DINO, 3.0f), At(5002, 5.0f)});
    // Held by this pointer and not put into the zoo; the pets learn of its move by the direct
    // calls below.
    const RCPtr<PetGate> gate(new PetGate);
    gate->SetOrientation(Orientation(2.0f, 0.0f, 4.0f, 0.0f, 0.0f, 0.0f));
    PetOf(5001)->SetBehaviour("ai-forage2", nullptr);
    PetOf(DINO)->SetBehaviour("ai-forage2", nullptr);
    PetAi* const idle = new PetAi;
    PetOf(5002)->Npc::SetBehaviour(idle);
    for (const int id : {5001, DINO, 5002}) {
        PetOf(id)->OnGateMoved(*gate);
    }
    // The kinds follow by different behaviours, so the expected name goes with the id, but both
    // must have the gate as their target.
    for (const auto& [id, following] : {std::pair{5001, "ai-follow2"}, std::pair{DINO, "dino-follow"}}) {
        SCOPED_TRACE(id);
        Pet* const pet = PetOf(id);
        EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi(following));
        EXPECT_EQ(pet->GetCurrentAi()->GetTarget().GetPtr(), gate.GetPtr());
    }
    EXPECT_EQ(PetOf(5002)->GetCurrentAi(), idle);
}

TEST_F(PetLifeTest, ADinosaursMealCutsTheCameraToItAndBackThreeSecondsLaterAHerbivoresDoesNot)
{
    LoadLife({At(5001, 1.0f), Dinosaur(DINO, 0.0f), At(5002, 4.0f)});
    ASSERT_NE(GetPetCamera(0), nullptr);
    const int avatarId = Avatar()->GetId();
    // The herbivore eats first, while the camera is still on the avatar, so a cut would show.
    PetOf(5002)->SetBehaviour("pet-ai-eat", Crate());
    EXPECT_EQ(CameraTargetId(), avatarId);
    EXPECT_EQ(Crate()->GetState(), GameObject::STATE_REMOVED);

    PetOf(DINO)->SetBehaviour("pet-ai-eat", PetOf(5001));
    EXPECT_EQ(CameraTargetId(), DINO);
    // 29 tenths make 2.9 s, just short of the three seconds; two more make 3.1 and bring the
    // camera back. Staying clear of 3.0 itself keeps rounding out of the result.
    Frames(29, 0.1);
    EXPECT_EQ(CameraTargetId(), DINO);
    Frames(2, 0.1);
    EXPECT_EQ(CameraTargetId(), avatarId);
}

// Both conditions are tested on their own: enough meals at an age of exactly 120.0 are not enough,
// and neither are nine meals at a sufficient age.
TEST_F(PetLifeTest, LayingNeedsEnoughMealsAndMoreThanTwoMinutesOfAge)
{
    LoadLife({At(5001, 1.0f)});
    Pet* const pet = PetOf(5001);
    pet->SetStage(1);
    pet->GetStats()->SetMealsSinceEgg(10.0f);
    // Frames of half a second add up to exactly 120.0.
    Frames(240, 0.5);
    // The exact comparison is possible because 0.5 has no rounding in binary; a frame of 0.1 would
    // miss 120.0.
    ASSERT_EQ(pet->GetAge(), 120.0f);
    EXPECT_FALSE(pet->CanLayEgg());
    Frames(1, 0.5);
    EXPECT_TRUE(pet->CanLayEgg());
    pet->GetStats()->SetMealsSinceEgg(9.0f);
    EXPECT_FALSE(pet->CanLayEgg());
    pet->GetStats()->SetMealsSinceEgg(10.0f);
    // Laying starts both counts afresh, so the next egg again takes the full number of meals and
    // more than two minutes.
    pet->OnEggLaid();
    EXPECT_EQ(pet->GetAge(), 0.0f);
    EXPECT_EQ(pet->GetStats()->GetMealsSinceEgg(), 0.0f);
}

TEST_F(PetLifeTest, TheMealsToLayAreTenUnlessTheSettingIsANumberAboveNought)
{
    // "nan" and "inf" can be read as floats, so they need refusing apart from 0 and negative
    // values; all four fall back to ten.
    const std::pair<const char*, float> cases[] = {{"3", 3.0f}, {"0", 10.0f}, {"-2", 10.0f}, {"nan", 10.0f}, {"inf", 10.0f}};
    for (const auto& [value, expected] : cases) {
        UsePetSettings(std::string("eaten-to-lay-egg ") + value + "\n");
        EXPECT_EQ(GetEatenToLayEgg(), expected) << value;
    }
}

TEST_F(PetLifeTest, AnEggDroppedHatchesAsItLandsWithStarsSoundsAndCounts)
{
    LoadLife({Egg(5004, 1.0f)});
    Pet* const egg = PetOf(5004);
    ASSERT_TRUE(egg->IsEgg());
    // An egg is not counted among the herbivores; the count goes up when it hatches.
    const int herbivores = GetNumHerbivorePets();
    Avatar()->SetCarried(egg);
    Frames(2);
    PassSoundRests();
    m_sound->calls.clear();
    // The egg has to be carried first, since the drop ends in hatching when the egg lands and not
    // at the moment it is let go.
    egg->Drop();
    ASSERT_EQ(egg->GetState(), PetTakeable::STATE_DROPPED);
    // Ends with the hatching; the 120 frames are a bound, so that an egg that stays an egg fails
    // the test and does not hang it.
    for (int i = 0; i < 120 && egg->IsEgg(); ++i) {
        Frames(1);
    }
    EXPECT_FALSE(egg->IsEgg());
    EXPECT_EQ(egg->GetStage(), 1);
    // A hatchling starts at half size and needs meals to grow from there.
    EXPECT_FLOAT_EQ(egg->GetSize(), 0.5f);
    EXPECT_EQ(GetNumHerbivorePets(), herbivores + 1);
    EXPECT_EQ(Stat(Statistic::EGGS_HATCHED), 1);
    EXPECT_THAT(m_sound->calls, testing::Contains(testing::HasSubstr("crunch.wav")));
    EXPECT_THAT(m_sound->calls, testing::Contains(testing::HasSubstr("rubber_ducky.wav")));
    EXPECT_EQ(egg->GetCurrentAi(), egg->GetAi("pet-ai-decide"));

    // A hatched pet dropped lands as it is.
    Avatar()->SetCarried(egg);
    Frames(2);
    egg->Drop();
    Frames(60);
    EXPECT_EQ(egg->GetStage(), 1);
    // Unchanged by the second landing: a pet past the egg stage is not hatched again.
    EXPECT_EQ(Stat(Statistic::EGGS_HATCHED), 1);
}

TEST_F(PetLifeTest, TheNoticesOfPetsEatenFollowTheCounts)
{
    struct Case
    {
        // The herbivores that are left, the pets this dinosaur has eaten, and the pets eaten in
        // the zoo in all.
        int herbivores, byEater, eaten;
        const char* notice;
    };
    // Two counts pick the opening: the first pet eaten in all, a later one by a new eater (1 of
    // 2), or a further one by the same eater (2 of 2). What is left picks the rest: one pet left
    // is pointed out, and with none left the farewell replaces the whole text. The row with -1
    // asks for the farewell to a single pet.
    const Case cases[] = {
        {4, 1, 1, "A dinosaur just ate one of your pets!*"},
        {3, 1, 2, "Another one of your pets just got eaten!*"},
        {3, 2, 2, "That dinosaur just ate another pet!*"},
        {2, 3, 3, "That dinosaur just ate another pet! Do something to save your pets!*"},
        {1, 4, 4, "That dinosaur just ate another pet! Now you only have one pet left!*"},
        {1, 1, 2, "Another one of your pets just got eaten! Now you only have one pet left!*"},
        {1, 1, 1, "Oh no! A dinosaur just ate one of your pets! Now you only have one pet left!*"},
        {0, 5, 5,
         "Your last pet got eaten!@I don't think you are very good at looking after your pets!*@I'm sure you will "
         "improve though..*"},
        {-1, 1, 1,
         "Your pet got eaten!@I don't think you are very good at looking after your pets!*@I'm sure you will improve "
         "though..*"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetEatenNotice(c.herbivores, c.byEater, c.eaten), c.notice)
            << c.herbivores << " " << c.byEater << " " << c.eaten;
    }
}

TEST_F(PetLifeTest, FiveHerbivoresEatenInTurnEndTheGameWithTheLast)
{
    LoadLife({At(5001, 1.0f), At(5002, 2.0f), At(5003, 3.0f), At(5004, 4.0f), At(5005, 5.0f), Dinosaur(DINO, 0.0f)});
    ASSERT_EQ(GetNumHerbivorePets(), 5);
    Pet* const dino = PetOf(DINO);
    // With one eater and five herbivores the counts run 4, 1, 1 then 3, 2, 2 then 2, 3, 3 then 1,
    // 4, 4, and these are the notices for them.
    const char* const notices[] = {"A dinosaur just ate one of your pets!*", "That dinosaur just ate another pet!*",
                                   "That dinosaur just ate another pet! Do something to save your pets!*",
                                   "That dinosaur just ate another pet! Now you only have one pet left!*"};
    for (int i = 0; i < 4; ++i) {
        // Emptied before each meal, so that the box shows the notice of that meal and not what is
        // left of the last one.
        TutorialBox::Instance()->Clear();
        ASSERT_TRUE(dino->Eat(PetOf(5001 + i)));
        EXPECT_EQ(BoxText(), AsShown(notices[i]));
        EXPECT_FALSE(TutorialBox::Instance()->IsLocked());
        EXPECT_FALSE(Engine::Instance()->IsInTransition());
    }
    // The last notice must take the place of text that is still waiting and not queue up behind
    // it.
    TutorialBox::Instance()->AddText("an older hint");
    ASSERT_TRUE(dino->Eat(PetOf(5005)));
    EXPECT_EQ(BoxText(), AsShown(GetEatenNotice(0, 5, 5)));
    EXPECT_TRUE(TutorialBox::Instance()->IsLocked());
    EXPECT_TRUE(Engine::Instance()->IsInTransition());
    EXPECT_EQ(dino->GetPetsEaten(), 5);
    EXPECT_EQ(GetNumPetsEaten(), 5);
    EXPECT_EQ(Stat(Statistic::PETS_EATEN), 5);
    EXPECT_EQ(Graves().size(), 5u);
    // The box is a single instance shared by the tests, so a lock left on would reach into the
    // next one.
    TutorialBox::Instance()->Unlock();
}

// Eggs do not save the game, because they are not among the counted herbivores: the count falls
// from 1 to 0 with two eggs still there.
TEST_F(PetLifeTest, AnOnlyHerbivoreEatenEndsTheGameWithEggsLeft)
{
    LoadLife({At(5001, 1.0f), Egg(5002, 2.0f), Egg(5003, 3.0f), Dinosaur(DINO, 0.0f)});
    ASSERT_TRUE(PetOf(DINO)->Eat(PetOf(5001)));
    EXPECT_EQ(GetNumHerbivorePets(), 0);
    EXPECT_EQ(BoxText(), AsShown(GetEatenNotice(0, 1, 1)));
    EXPECT_TRUE(TutorialBox::Instance()->IsLocked());
    EXPECT_TRUE(Engine::Instance()->IsInTransition());
    TutorialBox::Instance()->Unlock();
}

TEST_F(PetLifeTest, TheEatenPetDiesAfterTheSettingsDelayUnderAnUprightGraveWithItsEpitaph)
{
    // A delay of 0 has the pet gone by the time Eat returns; a delay of one second shows the state
    // in between.
    for (const float delay : {0.0f, 1.0f}) {
        SCOPED_TRACE(delay);
        UsePetSettings("pet-nif-update-time 0\npet-eaten-time " + std::to_string(delay) + "\n");
        PetSpec prey = At(5001, 1.0f);
        // Turned on purpose, so that a grave that took over the pet's rotation would not pass for
        // an upright one.
        prey.yRot = 130.0f;
        LoadLife({prey, At(5002, 6.0f), Dinosaur(DINO, 0.0f)});
        Pet* const rabbit = PetOf(5001);
        Avatar()->SetNearObject(rabbit);
        // Draws the two numbers that the epitaph will use, in the same order, and then seeds
        // again. A further call of Rand before the epitaph in the game would shift them and change
        // the expected text.
        SeedRand(7);
        const std::string openings[] = {"In memory of your ", "RIP "};
        const std::string endings[] = {"Brutally eaten by a dinosaur", "Senselessly slaughtered by a dinosaur",
                                       "Savagely butchered by a dinosaur"};
        const int opening = Rand() % 2;
        const int ending = Rand() % 3;
        SeedRand(7);
        PassSoundRests();
        m_sound->calls.clear();
        ASSERT_TRUE(PetOf(DINO)->Eat(rabbit));
        // The avatar must let go of the pet it stood next to, or it could still act on one that is
        // being eaten.
        EXPECT_EQ(Avatar()->GetNearObject(), nullptr);
        EXPECT_EQ(rabbit->GetEater(), PetOf(DINO));
        EXPECT_EQ(rabbit->GetCurrentAi(), rabbit->GetAi("pet-ai-eaten"));
        // The other herbivore flees at once, without a frame in between.
        EXPECT_EQ(PetOf(5002)->GetCurrentAi(), PetOf(5002)->GetAi("ai-flee2"));
        EXPECT_THAT(m_sound->calls, testing::Contains(testing::HasSubstr("golf-churchbell1.wav")));
        const std::vector<RCPtr<Grave>> graves = Graves();
        ASSERT_EQ(graves.size(), 1u);
        // The pet has no name, so the epitaph gives its species.
        EXPECT_EQ(graves[0]->GetEpitaph(), openings[opening] + "rabbit - " + endings[ending]);
        EXPECT_EQ(graves[0]->GetOrientation()->GetYRot(), 0.0f);
        EXPECT_FLOAT_EQ(graves[0]->GetOrientation()->GetX(), rabbit->GetOrientation()->GetX());
        // The stone starts four units below its place and rises from there.
        EXPECT_EQ(graves[0]->GetRiseOffset(), -4.0f);
        if (delay == 0.0f) {
            EXPECT_EQ(rabbit->GetState(), GameObject::STATE_REMOVED);
            continue;
        }
        EXPECT_EQ(rabbit->GetState(), GameObject::STATE_DYING);
        // 0.9 s of the one-second delay have passed, and after two more frames 1.1, so neither
        // check sits on the limit itself.
        Frames(9, 0.1);
        EXPECT_EQ(rabbit->GetState(), GameObject::STATE_DYING);
        Frames(2, 0.1);
        EXPECT_EQ(rabbit->GetState(), GameObject::STATE_REMOVED);
    }
}

// The rise is even: from -4.0 it covers 0.4 a second, so half the time leaves it at -2.0.
TEST_F(PetLifeTest, AGraveRisesOverTenSecondsAndSavesItsEpitaph)
{
    LoadLife({});
    // The box map that is asked for below comes from this, so it has to be built before the grave
    // is made.
    BuildCollisionMaps();
    Orientation place(2.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(CreateGrave(place, "RIP cat - Savagely butchered by a dinosaur"));
    const std::vector<RCPtr<Grave>> graves = Graves();
    ASSERT_EQ(graves.size(), 1u);
    Grave* const grave = graves[0].GetPtr();
    // Graves take their ids from 8000 up, apart from those of the pets.
    EXPECT_GE(grave->GetId(), 8000);
    // Its spot is taken at once: no block is put down into the new stone.
    ASSERT_NE(GetBoxMap(0), nullptr);
    EXPECT_EQ(GetBoxMap(0)->GetBoxes().count(grave->GetId()), 1u);
    EXPECT_TRUE(GetBoxMap(0)->Intersects(grave->GetMapBox()));
    for (int i = 0; i < 50; ++i) {
        Step(0.1);
        grave->Draw();
    }
    EXPECT_NEAR(grave->GetRiseOffset(), -2.0f, 1e-3f);
    // One step more than the remaining five seconds need, since fifty additions of 0.1 may fall
    // just short. The exact 0.0 below shows that the rise stops at its end and does not go past
    // it.
    for (int i = 0; i < 51; ++i) {
        Step(0.1);
        grave->Draw();
    }
    EXPECT_EQ(grave->GetRiseOffset(), 0.0f);
    const std::string zoo = SavedZoo();
    EXPECT_NE(zoo.find("grave\n0\n"), std::string::npos) << zoo;
    EXPECT_NE(zoo.find("// Grave text\nRIP cat - Savagely butchered by a dinosaur\nend\n"), std::string::npos) << zoo;

    grave->ShowMenu();
    TutorialBox::Instance()->Clear();
    // The button acts on the menu opened just before, and the box was emptied in between, so the
    // text shown comes from the press.
    HudMenu::Instance()->PressButton(2);
    EXPECT_EQ(BoxText(), "RIP cat - Savagely butchered by a dinosaur");
}

// An epitaph is one line of the zoo file: line ends and other control bytes become blanks, the
// ends are trimmed, and one that would read as nothing is "RIP", one that would read as a comment starts "RIP ". Each
// comes back as written.
TEST_F(PetLifeTest, AGravesEpitaphIsOneCleanLineThatReadsBack)
{
    struct Case
    {
        const char* given;
        const char* kept;
    };
    // One control byte gives one blank: the tab in front is trimmed off with the ends, while the
    // escape byte inside stays as a blank and the characters after it are kept. A text made of
    // line ends alone is all blanks, so nothing remains and it becomes "RIP".
    const Case cases[] = {
        {"RIP cat", "RIP cat"},
        {"two\nlines\r\n", "two lines"},
        {"\ttabbed\x1b[31m red", "tabbed [31m red"},
        {"  spaced  ", "spaced"},
        {"", "RIP"},
        {"\n\n", "RIP"},
        {"// not a comment", "RIP // not a comment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        LoadLife({});
        ASSERT_TRUE(CreateGrave(Orientation(2.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f), c.given));
        ASSERT_EQ(Graves().size(), 1u);
        EXPECT_EQ(Graves()[0]->GetEpitaph(), c.kept);
        const std::string zoo = SavedZoo();
        EXPECT_NE(zoo.find(std::string("// Grave text\n") + c.kept + "\nend\n"), std::string::npos) << zoo;
        // Removes the grave just made, so that the one found after loading was read from the text.
        Engine::Instance()->ClearGameObjects();
        testing::internal::CaptureStdout();
        // The factory's part, behind the level file's version.
        LoadZooFile("11\n" + zoo);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(Graves().size(), 1u) << zoo;
        EXPECT_EQ(Graves()[0]->GetEpitaph(), c.kept);
    }
}

TEST_F(PetLifeTest, LayingStandsFiveSecondsThenPlacesTheEggAndLiftsTheParent)
{
    struct Case
    {
        bool carnivore;
        const char* name;
    };
    // The name decides on the notice, the kind on the liking for the egg; a dinosaur's liking
    // stays at 0.
    const Case cases[] = {{false, ""}, {false, "Bun"}, {true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.carnivore ? "dinosaur " : "herbivore ") + c.name);
        PetSpec parent = At(5003, 4.0f);
        parent.carnivore = c.carnivore;
        parent.name = c.name;
        // The second herbivore stands far off and takes no part in the laying.
        LoadLife({parent, At(5001, 20.0f)});
        Pet* const pet = PetOf(5003);
        Frames(30);
        TutorialBox::Instance()->Clear();
        PassSoundRests();
        m_sound->calls.clear();
        // Height and number of workers are noted before the behaviour starts, since egg and parent
        // are measured against them.
        const float y = pet->GetOrientation()->GetY();
        const size_t workers = NumWorkers();
        pet->SetBehaviour("pet-ai-lay-egg", nullptr);
        // The announcement comes as the behaviour starts. It is cleared afterwards, so that the
        // box later shows either the notice of the laying or nothing.
        EXPECT_EQ(BoxText(), "Whoa! I think Your pet is about to lay an egg!");
        TutorialBox::Instance()->Clear();
        // Exactly 5.0 s: as with eating, the time has to be passed, and the egg comes with the
        // half second after it.
        Frames(10, 0.5);
        EXPECT_EQ(PetOf(5000), nullptr);
        Frames(1, 0.5);
        Pet* const egg = PetOf(5000);
        ASSERT_NE(egg, nullptr);
        EXPECT_TRUE(egg->IsEgg());
        EXPECT_EQ(NumWorkers(), workers + 1);
        // The egg is put one unit above where the parent stood and the parent two, so the two do
        // not start inside each other. The tolerance leaves room for movement within the frame.
        EXPECT_NEAR(egg->GetOrientation()->GetY(), y + 1.0f, 0.2f);
        EXPECT_NEAR(pet->GetOrientation()->GetY(), y + 2.0f, 0.2f);
        EXPECT_EQ(pet->GetStats()->GetLikingForId(5000), c.carnivore ? 0.0f : 10.0f);
        // Laying has set the age back; without that it would be well over the 5.5 s spent here.
        EXPECT_EQ(pet->GetAge() < 1.0f, true);
        // A named parent is named in the notice; an unnamed one lays without it.
        EXPECT_EQ(BoxText(), std::string(c.name).empty() ? "" : std::string("%d%n ") + c.name + " laid an egg");
        EXPECT_THAT(m_sound->calls, testing::Contains(testing::HasSubstr("kiss.wav")));
        EXPECT_EQ(CameraTargetId(), pet->GetId());
    }
}

TEST_F(PetLifeTest, AChildWearsItsParentsPartsWithFreshSkinsAndSharesItsTaskList)
{
    LoadLife({At(5001, 1.0f), Dinosaur(DINO, 3.0f)});
    Pet* const parent = PetOf(5001);
    // The shared generator and the test's own start from the same seed, so the skins can be
    // foretold as long as one number is drawn for each mesh, in the order of the meshes.
    Random::Shared().Seed(11);
    Random expected;
    expected.Seed(11);
    std::vector<std::string> names;
    AddHatchedStageNames(&names, parent, false);
    ASSERT_EQ(names.size(), parent->GetGrowthStage(1)->GetMeshes().size());
    ASSERT_EQ(names.size(), 6u);
    for (size_t i = 0; i < names.size(); ++i) {
        // The remainders 0 and 1 both give skin 1 and only 2 gives skin 2, which is where the two
        // in three come from.
        const int skin = std::max(1, expected.Next() % 3);
        EXPECT_EQ(names[i], parent->GetGrowthStage(1)->GetMeshes()[i]->GetName() + "-" + std::to_string(skin));
    }
    // Skins 1 and 2 only, about two in three 1, whatever the parent wears.
    int ones = 0;
    int draws = 0;
    for (int i = 0; i < 500; ++i) {
        // Cleared each round, so that the names counted are those of one call: 500 rounds of 6
        // make the 3000 draws checked below.
        names.clear();
        AddHatchedStageNames(&names, parent, false);
        for (const std::string& name : names) {
            const char skin = name.back();
            ASSERT_TRUE(skin == '1' || skin == '2') << name;
            ones += skin == '1' ? 1 : 0;
            ++draws;
        }
    }
    ASSERT_EQ(draws, 3000);
    // For 3000 draws the usual scatter of the share is about 0.009, so 0.03 is wide enough for
    // chance and still tells two thirds from a half. The fixed seed makes the result the same in
    // each run.
    EXPECT_NEAR(ones / 3000.0, 2.0 / 3.0, 0.03);

    MemoryText list("2\na.txt\nb.txt\n0\n0\n");
    ASSERT_TRUE(parent->GetTaskList()->Load(list.Get()));
    // Takes "a.txt" from the list. The child gets "b.txt" next because it holds the same list and
    // not a copy that starts from the top.
    parent->GetTaskList()->GetNext();
    const size_t workers = NumWorkers();
    const int id = CreateChildPet(parent);
    // 5001 and 5006 are taken, so the first free id is 5000; the dinosaur's child below gets 5002,
    // as 5000 and 5001 are then in use.
    EXPECT_EQ(id, 5000);
    EXPECT_EQ(NumWorkers(), workers + 1);
    Pet* const child = PetOf(5000);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTaskList(), parent->GetTaskList());
    EXPECT_EQ(child->GetTaskList()->GetNext(), "b.txt");
    EXPECT_EQ(child->GetSpecies(), "rabbit");
    EXPECT_TRUE(child->IsEgg());
    // The egg's entry: stage 0, size 1.0, its id.
    const std::string zoo = SavedZoo();
    // Searched from the end, as the egg's entry was added last; the two searches below start there
    // and cannot match a parent's entry.
    const size_t egg = zoo.rfind("add-pet\n");
    ASSERT_NE(egg, std::string::npos);
    EXPECT_NE(zoo.find("// current stage\n0\n// carnivore\n0\n// size\n1.000000\n", egg), std::string::npos) << zoo;
    EXPECT_NE(zoo.find("\n5000\n1\n// Translation", egg), std::string::npos) << zoo;

    const int dinoChild = CreateChildPet(PetOf(DINO));
    EXPECT_EQ(dinoChild, 5002);
    Pet* const baby = PetOf(5002);
    ASSERT_NE(baby, nullptr);
    EXPECT_TRUE(baby->IsCarnivore());
    EXPECT_EQ(baby->GetSpecies(), "dino");
    EXPECT_EQ(baby->GetMeshes()[0]->GetName(), PetOf(DINO)->GetGrowthStage(0)->GetMeshes()[0]->GetName());
    // A dinosaur's child keeps the mesh names of its parent as they are, without a skin drawn for
    // it.
    EXPECT_EQ(baby->GetGrowthStage(1)->GetMeshes()[0]->GetName(), PetOf(DINO)->GetGrowthStage(1)->GetMeshes()[0]->GetName());
}

// A worker that stayed behind would be saved as one more entry, so both the number of workers and
// the saved zoo are checked.
TEST_F(PetLifeTest, BreedingThatMakesNoPetLeavesNoWorker)
{
    struct Case
    {
        const char* why;
        std::string settings;
        int parent;
    };
    // Three pets are loaded, eggs included, so a limit of 3 is reached and the range 5001 to 5003
    // is full. In the last case the settings allow a child, and the parent being an egg is what
    // prevents it.
    const Case cases[] = {{"the zoo at max-num-pets", "max-num-pets 3\n", 5001},
                          {"a full id range", "lower-pet 5001\nupper-pet 5003\n", 5001},
                          {"an egg as parent", "", 5003}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The settings are in place before the zoo is loaded, so the pets are made under them.
        UsePetSettings("pet-nif-update-time 0\n" + c.settings);
        LoadLife({At(5001, 1.0f), At(5002, 2.0f), Egg(5003, 3.0f)});
        const size_t workers = NumWorkers();
        testing::internal::CaptureStdout();
        EXPECT_EQ(CreateChildPet(PetOf(c.parent)), -1);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(NumWorkers(), workers);
        EXPECT_EQ(SavedZoo().find("5000\n"), std::string::npos);
    }
}

TEST_F(PetLifeTest, TheSleepChainNapsAndWakesIntoTheDecision)
{
    LoadLife({At(5001, 1.0f)});
    Pet* const pet = PetOf(5001);
    pet->SetBehaviour("gotosleep", nullptr);
    EXPECT_TRUE(pet->IsAsleep());
    // A copy and not the pointer, which would follow the pet and make the comparison below empty.
    const Orientation at = *pet->GetOrientation();
    // 1.6 s take it through falling asleep, and the 10.1 s after that through the nap, each a
    // little over the length of the step so that rounding cannot hold it back.
    Frames(16, 0.1);
    EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("sleep"));
    Frames(101, 0.1);
    EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("wakeup"));
    // Waking up still counts as being asleep; the flag falls when that step has ended.
    EXPECT_TRUE(pet->IsAsleep());
    EXPECT_FLOAT_EQ(pet->GetOrientation()->GetX(), at.GetX());
    EXPECT_FLOAT_EQ(pet->GetOrientation()->GetZ(), at.GetZ());
    Frames(16, 0.1);
    EXPECT_FALSE(pet->IsAsleep());
    // Awake, it decided at once: no part of the chain, no waiting decision.
    for (const char* step : {"gotosleep", "sleep", "wakeup"}) {
        EXPECT_NE(pet->GetCurrentAi(), pet->GetAi(step)) << step;
    }
}

} // namespace
