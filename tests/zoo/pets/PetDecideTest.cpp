// The ranked choice: what each kind of seen object offers, the bounds of the distances and
// likings, a dinosaur's prey, a herbivore's fruit, skipped states and gone ids, ties, the flags,
// and the log.
#include "runtime/Engine.h"
#include "support/PetFixture.h"
#include "world/levels/Level.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetAiDecide.h"
#include "zoo/items/PetFood.h"
#include "zoo/pets/PetStats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// One other pet: where it stands (on the x axis), its size, stage and state, whether it is a
// dinosaur, and the decider's liking for it.
struct Other
{
    // The decider stands at the origin, so the size of x is the distance it sees; 5.0 and -5.0 are
    // equally far and make a tie.
    float x;
    // Left at 0.0 the pet is neither liked nor disliked enough to be followed or fled from, so a
    // prey case that omits it tests the hunt alone.
    float liking = 0.0f;
    // Compared with the decider's own size, 1.0 by default: prey of 1.0 is still hunted, prey of
    // 1.01 is not.
    float size = 1.0f;
    // Stage 0 is an egg, which a dinosaur does not hunt.
    int stage = 1;
    // Set after the decider has seen the pet, so the entry is already among the seen objects when
    // its state rules it out.
    int state = 0;
    bool carnivore = false;
};

// Used both for what a case expects and for what Decide found, with the target as an id, so that a
// table can be written before any zoo is loaded.
struct Choice
{
    std::string behaviour;
    // 0: none.
    int target;
    // Comparable between candidates, but not with foraging: a follow of rank 0.4 is chosen
    // although foraging carries 1.0, since foraging is what is left when no object offers
    // anything.
    float rank;
};

// Decide builds a new zoo on each call, so the cases of a table do not see one another's pets.
class PetDecideTest : public PetZooTest
{
protected:
    // The decider (id 5001 at the origin, a dinosaur when carnivore) sees the others (ids from
    // 5002) and decides; the console lines in log.
    Choice Decide(const std::vector<Other>& others, bool carnivore = false, float size = 1.0f)
    {
        PetSpec decider;
        decider.id = 5001;
        decider.carnivore = carnivore;
        decider.size = size;
        std::string likings;
        std::string entries;
        int id = 5002;
        // The ids follow the order of the vector: others[0] is 5002, others[1] is 5003. The
        // targets in the tables and the second loop below rely on it.
        for (const Other& other : others) {
            likings += std::to_string(id) + "\n" + std::to_string(other.liking) + "\n";
            PetSpec spec;
            spec.id = id++;
            spec.x = other.x;
            spec.size = other.size;
            spec.stage = other.stage;
            spec.carnivore = other.carnivore;
            entries += PetEntryText(spec);
        }
        // The liking list starts with its number of pairs, then an id and a liking on a line each;
        // one pet liked by 2.0 gives "1", "5002", "2.000000".
        decider.idLikings = std::to_string(others.size()) + "\n" + likings;
        // What loading prints is taken and dropped here, so that log holds the lines of the
        // decision alone.
        testing::internal::CaptureStdout();
        LoadZoo(PetEntryText(decider) + entries);
        testing::internal::GetCapturedStdout();
        Pet* const pet = PetOf(5001);
        for (size_t i = 0; i < others.size(); ++i) {
            Pet* const other = PetOf(5002 + static_cast<int>(i));
            // The pet is seen in the state it was loaded with and changed afterwards. The decision
            // itself therefore has to notice that a seen object can no longer be used.
            pet->UpdateNearbyObject(other);
            other->SetState(others[i].state);
        }
        testing::internal::CaptureStdout();
        // The choice is made as the behaviour is set, before a frame passes; the candidate can be
        // read straight afterwards.
        pet->SetBehaviour("pet-ai-decide", nullptr);
        log = testing::internal::GetCapturedStdout();
        // The cast holds because no frame has run since the behaviour was set: the pet is still
        // deciding and has not yet gone over to the chosen behaviour.
        const DecideCandidate& chosen = static_cast<PetAiDecide*>(pet->GetCurrentAi())->GetChosen();
        // With no candidate at all the behaviour is null and becomes an empty string; a choice
        // without an object, such as foraging, has target 0.
        return {chosen.behaviour ? chosen.behaviour : "", chosen.target ? chosen.target->GetId() : 0, chosen.rank};
    }

    // Replaced by each call of Decide, and empty when the decision printed nothing.
    std::string log;
};

// The flag carnivore here is the decider's; whether a seen pet is a dinosaur stands in its own
// Other.
struct DecideCase
{
    const char* what;
    std::vector<Other> others;
    bool carnivore;
    Choice chosen;
};

// A liking or dislike ranks by its strength over the distance: 2.0 / 5 = 0.4 beats 1.0 / 8 =
// 0.125, and a dislike of 2.0 at 4 gives 0.5. Prey ranks 1000 less the distance, 990 at 10, and
// 2000 within reach, so a meal comes before any liking in these cases.
TEST_F(PetDecideTest, TheBestCandidateIsChosen)
{
    // An Other is filled in the order x, liking, size, stage, state, carnivore, and what is left
    // out keeps its default. The bounds are tested on the spot: a liking at distance 4.0, or one
    // of exactly 0.5 or -0.5, offers nothing, while a dislike at 4.0 counts.
    const DecideCase cases[] = {
        {"nothing usable: forage", {}, false, {"ai-forage2", 0, 1.0f}},
        {"likings 2.0 at 5 and 1.0 at 8", {{5.0f, 2.0f}, {8.0f, 1.0f}}, false, {"ai-follow2", 5002, 0.4f}},
        {"a liking at exactly the least distance", {{4.0f, 2.0f}}, false, {"ai-forage2", 0, 1.0f}},
        {"a liking of exactly 0.5", {{6.0f, 0.5f}}, false, {"ai-forage2", 0, 1.0f}},
        {"a liking of exactly -0.5", {{6.0f, -0.5f}}, false, {"ai-forage2", 0, 1.0f}},
        {"a dislike at 4: flee", {{4.0f, -2.0f}}, false, {"ai-flee2", 5002, 0.5f}},
        {"a dislike beats a weaker liking", {{4.0f, -2.0f}, {5.0f, 2.0f}}, false, {"ai-flee2", 5002, 0.5f}},
        {"ties go to the lower id", {{5.0f, 2.0f}, {-5.0f, 2.0f}}, false, {"ai-follow2", 5002, 0.4f}},
        {"prey at 1.9: eat", {{1.9f, 0.0f, 0.5f}}, true, {"pet-ai-eat", 5002, 2000.0f}},
        {"prey at 10: chase", {{10.0f, 0.0f, 0.5f}}, true, {"dino-follow", 5002, 990.0f}},
        {"prey as big as the hunter", {{10.0f, 0.0f, 1.0f}}, true, {"dino-follow", 5002, 990.0f}},
        {"prey bigger than the hunter", {{10.0f, 0.0f, 1.01f}}, true, {"ai-forage2", 0, 1.0f}},
        {"an egg is no prey", {{10.0f, 0.0f, 0.5f, 0}}, true, {"ai-forage2", 0, 1.0f}},
        {"a dinosaur is no prey", {{10.0f, 0.0f, 0.5f, 1, 0, true}}, true, {"ai-forage2", 0, 1.0f}},
        {"a dinosaur it likes is still no prey", {{10.0f, 5.0f, 0.5f, 1, 0, true}}, true, {"ai-forage2", 0, 1.0f}},
        {"the nearer prey wins", {{10.0f, 0.0f, 0.5f}, {6.0f, 0.0f, 0.5f}}, true, {"dino-follow", 5003, 994.0f}},
        {"a removed pet is skipped", {{5.0f, 2.0f, 1.0f, 1, 2}}, false, {"ai-forage2", 0, 1.0f}},
        {"a pet being eaten is skipped", {{5.0f, 2.0f, 1.0f, 1, 9}}, false, {"ai-forage2", 0, 1.0f}},
        {"a held object is skipped", {{5.0f, 2.0f, 1.0f, 1, 19}}, false, {"ai-forage2", 0, 1.0f}},
    };
    for (const DecideCase& c : cases) {
        const Choice chosen = Decide(c.others, c.carnivore);
        EXPECT_EQ(chosen.behaviour, c.chosen.behaviour) << c.what;
        EXPECT_EQ(chosen.target, c.chosen.target) << c.what;
        // The ranks come from float divisions and square roots of distances, so they are compared
        // with a small tolerance.
        EXPECT_NEAR(chosen.rank, c.chosen.rank, 1e-4f) << c.what;
    }
}

// A herbivore eats the fruit it wants within reach and follows it from farther; fruit of another
// name, fruit while it wants none and fruit seen by a dinosaur offer nothing.
TEST_F(PetDecideTest, AHerbivoreEatsOrFollowsOnlyTheFruitItWants)
{
    struct FoodCase
    {
        const char* what;
        const char* wanted;
        float x;
        bool carnivore;
        const char* behaviour;
        float rank;
        // Last and with a default, so that the one case with the fruit on its tree is the only one
        // that has to name a state.
        int state = PetTakeable::STATE_LYING;
    };
    // Reach ends between 0.75 and 0.8; beyond it the fruit ranks 1000 less its distance, 999.2 at
    // 0.8. The name has to match as a whole: "crate.com" is a beginning of "crate.comp" and still
    // does not count.
    const FoodCase cases[] = {
        {"within reach", "crate.comp", 0.75f, false, "pet-ai-eat", 2000.0f},
        {"just beyond it", "crate.comp", 0.8f, false, "ai-follow2", 999.2f},
        {"another name", "crate.com", 0.5f, false, "ai-forage2", 1.0f},
        {"no wanted food", "", 0.5f, false, "ai-forage2", 1.0f},
        {"a dinosaur", "crate.comp", 0.5f, true, "ai-forage2", 1.0f},
        {"on its tree", "crate.comp", 0.5f, false, "ai-forage2", 1.0f, PetFood::STATE_ON_TREE},
    };
    for (const FoodCase& c : cases) {
        SCOPED_TRACE(c.what);
        PetSpec decider;
        decider.id = 5001;
        decider.carnivore = c.carnivore;
        testing::internal::CaptureStdout();
        // The line after the fruit's name is its x, the one value that changes from case to case.
        LoadZoo(PetEntryText(decider) + "pet-food\n0\ncrate.comp\n" + std::to_string(c.x) + "\n0\n0\n0\n0\n0\n");
        testing::internal::GetCapturedStdout();
        PetFood* fruit = nullptr;
        // The entry gives the fruit no id that the test could ask for, so it is found by its type;
        // the first one met is kept.
        for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
            fruit = fruit ? fruit : dynamic_cast<PetFood*>(object.GetPtr());
        }
        ASSERT_NE(fruit, nullptr);
        // Laid on its tree; shaken loose it lies where it hung until its next frame.
        fruit->SetState(c.state);
        Pet* const pet = PetOf(5001);
        pet->SetWantedFood(c.wanted);
        pet->UpdateNearbyObject(fruit);
        testing::internal::CaptureStdout();
        pet->SetBehaviour("pet-ai-decide", nullptr);
        testing::internal::GetCapturedStdout();
        const DecideCandidate& chosen = static_cast<PetAiDecide*>(pet->GetCurrentAi())->GetChosen();
        EXPECT_STREQ(chosen.behaviour, c.behaviour);
        // Foraging goes after no object, so its target must be null; the eating and following
        // cases must point at this very fruit.
        EXPECT_EQ(chosen.target.GetPtr(), std::string(c.behaviour) == "ai-forage2" ? nullptr : fruit);
        EXPECT_NEAR(chosen.rank, c.rank, 1e-4f);
    }
}

// Fruit lying where no pet saw it fall is seen as the pet's turn in the collision pass comes:
// a hungry herbivore wanting it decides at once and goes to eat it.
TEST_F(PetDecideTest, AHerbivoreGoesForLyingFruitItNeverSawFall)
{
    // One place within reach and one beyond it, with the behaviour that each must lead to.
    struct LyingCase
    {
        float x;
        const char* behaviour;
    };
    for (const LyingCase& c : {LyingCase{0.5f, "pet-ai-eat"}, LyingCase{3.0f, "ai-follow2"}}) {
        SCOPED_TRACE(c.behaviour);
        PetSpec decider;
        decider.id = 5001;
        PetFood* const fruit = LoadPetAndLyingFruit(decider, c.x, 0.0f);
        ASSERT_NE(fruit, nullptr);
        Pet* const pet = PetOf(5001);
        // Hunger and the wanted food are set before the fruit is seen, as the sighting is judged
        // by them.
        pet->GetStats()->SetHunger(11.0f);
        pet->SetWantedFood(fruit->GetFoodName());
        pet->UpdateNearbyObject(fruit);
        testing::internal::CaptureStdout();
        Frame();
        testing::internal::GetCapturedStdout();
        // This looks at the behaviour already running, not at the candidate as the tests above do:
        // after one frame the decision must be over and its choice begun.
        EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi(c.behaviour));
        EXPECT_EQ(pet->GetCurrentAi()->GetTarget().GetPtr(), fruit);
    }
}

// The liked pet stands at 6 with a liking of 2.0, which would rank 2.0 / 6 = 0.33 and be followed.
// Foraging therefore shows that it was passed over.
TEST_F(PetDecideTest, AGoneObjectOrOneThroughADoorwayIsSkipped)
{
    for (const bool erased : {true, false}) {
        SCOPED_TRACE(erased ? "erased" : "in the other room");
        PetSpec decider;
        decider.id = 5001;
        decider.idLikings = "1\n5002\n2.0\n";
        PetSpec liked;
        liked.id = 5002;
        liked.x = 6.0f;
        LoadZoo(PetEntryText(decider) + PetEntryText(liked));
        Pet* const pet = PetOf(5001);
        // Seen while it is still there and in the same room, so the decision meets an id that was
        // good when it was noted.
        pet->UpdateNearbyObject(PetOf(5002));
        if (erased) {
            Engine::Instance()->EraseGameObject(5002);
        } else {
            // The room changes but the position does not, so the distance alone would still let it
            // be followed.
            Engine::Instance()->SetGameObjectRoom(5002, 1);
        }
        pet->SetBehaviour("pet-ai-decide", nullptr);
        EXPECT_STREQ(static_cast<PetAiDecide*>(pet->GetCurrentAi())->GetChosen().behaviour, "ai-forage2");
    }
}

// The seen objects are ones that would be followed, fled from or eaten with the flags on, as the
// table test shows for the first two; with the flags off none of them becomes a candidate.
TEST_F(PetDecideTest, WithEveryFlagOffButForagingItOnlyForages)
{
    UsePetSettings("ai-task n\nai-sleep n\nai-lay-egg n\nai-eat n\nai-follow-food n\nai-flee n\nai-follow n\n");
    for (const std::vector<Other>& others : {std::vector<Other>{{5.0f, 2.0f}}, std::vector<Other>{{4.0f, -2.0f}}}) {
        const Choice chosen = Decide(others);
        EXPECT_EQ(chosen.behaviour, "ai-forage2");
        EXPECT_EQ(chosen.target, 0);
    }
    // Prey at 1.0 is within reach and would otherwise rank 2000, above any other candidate.
    EXPECT_EQ(Decide({{1.0f, 0.0f, 0.5f}}, true).behaviour, "ai-forage2");
    UsePetSettings("ai-forage n\n");
    // With foraging off as well and nothing in sight there is no candidate left, and the null
    // behaviour comes back from Decide as an empty string.
    EXPECT_EQ(Decide({}).behaviour, "");
}

// The herbivore has a pet to follow, so its empty log does not come from having nothing to list.
TEST_F(PetDecideTest, OnlyDinosaursWriteTheirList)
{
    Decide({{5.0f, 2.0f}});
    EXPECT_EQ(log, "");
    Decide({{10.0f, 0.0f, 0.5f}, {12.0f, 0.0f, 0.5f}}, true);
    // Compared as a whole, so the order of the lines, the six decimals and the mark on the best
    // one all count; the ranks are 1000 - 10 and 1000 - 12.
    EXPECT_EQ(log, "DECIDE: Pet 5001: dino list of candidates.. size: 2\n"
                   "Pet: 5001 (dino): dino-follow obj: 5002 (pet) rank: 990.000000 <-BEST!\n"
                   "Pet: 5001 (dino): dino-follow obj: 5003 (pet) rank: 988.000000\n");
}

TEST_F(PetDecideTest, ItWaitsFacingTheAvatarThenStartsTheChoice)
{
    PetSpec decider;
    decider.id = 5001;
    decider.x = 4.0f;
    LoadZoo(PetEntryText(decider));
    Pet* const pet = PetOf(5001);
    // Asks for a decision after a wait of one second, unlike SetBehaviour in Decide, whose choice
    // is read at once.
    pet->ReDecide(1.0f);
    Frame(0.25);
    ASSERT_EQ(pet->GetCurrentAi(), pet->GetAi("pet-ai-decide"));
    // The avatar stands at the origin: due -x.
    EXPECT_FLOAT_EQ(pet->GetHeadingTarget(), -90.0f);
    // Together with the frame above this makes 5 * 0.25 = 1.25 s, past the wait of 1.0. Quarter
    // seconds add up exactly in binary, so no rounding decides the outcome.
    for (int i = 0; i < 4; ++i) {
        Frame(0.25);
    }
    EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("ai-forage2"));
}

} // namespace
