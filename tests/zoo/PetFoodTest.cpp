// Fruit: shaken loose from its tree, falling, carried and dropped, eaten and growing again at its
// home; the "pet-food" entry that lays one in a room, and the zoo's entries that are refused.
#include "support/ZooFixture.h"

#include "core/GameState.h"
#include "core/Localise.h"
#include "core/Orientation.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "support/HudTesting.h"
#include "support/RecordingSoundPlayer.h"
#include "support/RoomFiles.h"
#include "world/Level.h"
#include "world/LevelFactory.h"
#include "world/LevelServer.h"
#include "zoo/ActivatedTypes.h"
#include "zoo/HudMenu.h"
#include "zoo/PetFood.h"
#include "zoo/PetPlayer.h"
#include "zoo/PetPlayerInfo.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Drives one fruit through its states frame by frame, then gives the level loader entries it
// refuses. The fruit tests share a fixture whose zoo holds one entry's fruit, a keeper's record
// that counts meals, and a listener that hears drops. They act on the fruit directly or through
// the avatar, run frames of 1/30 s and often look just before and just after a time limit, so that
// a changed delay shows as a wrong state. The loading test runs a table of entries that are either
// skipped while the rest loads or fail the whole load, and checks the console's words.
constexpr double FRAME = 1.0 / 30.0;

// A takeable that counts the fruit dropped in its room.
class Listener : public PetTakeableComp
{
public:
    // Nothing resets the count within a test, so the checks read running totals: a drop from the
    // hands makes 1 and the second hop makes 2.
    void OnFoodDropped(PetFood& /*food*/) override { ++heard; }
    int heard = 0;
};

// The lines are the type, the room, the solid's name, three coordinates and three rotations of
// zero. An entry carries no id of its own; the tests find the loaded fruits at 6000 and 6001, in
// the order of their entries.
std::string FoodEntry(const int room, const std::string& name, const float x, const float y, const float z)
{
    return "pet-food\n" + std::to_string(room) + "\n" + name + "\n" + std::to_string(x) + "\n" + std::to_string(y) +
           "\n" + std::to_string(z) + "\n0\n0\n0\n";
}

class PetFoodTest : public ZooTest
{
protected:
    // Old player records go first, so that the keeper is the one at index 0, where the meal count
    // is read. The fruit can be fetched only once the zoo is loaded. A failed ASSERT here skips
    // the test's body, which is why the tests use the fruit without checking it.
    void SetUp() override
    {
        ZooTest::SetUp();
        Engine* engine = Engine::Instance();
        engine->ChangeStateTo(new EngineState, Engine::CHANGE_NOW);
        engine->GetGameState()->ClearPlayerInfos();
        engine->GetGameState()->AddPlayerInfo(new PetPlayerInfo(0, "keeper", false, false));
        LoadZoo(FoodEntry(0, "crate.comp", 4, 0, 0));
        SetTypeActivated("crate.comp");
        SetTypeActivated("pet-food");
        food = engine->GetGameObjectAs<PetFood>(6000);
        ASSERT_TRUE(food);
        // The listener stands about 11.7 units off, at (-6, 0, -6) against the fruit's (4, 0, 0),
        // so it hears drops without being near them.
        listener = new Listener;
        AddToRoom(RCPtr<PetTakeable>(listener.GetPtr()), 200, -6, 0, -6);
    }
    void TearDown() override
    {
        // The engine is a singleton that outlives the test, so the record and the state that SetUp
        // put in are taken out before the base fixture clears up.
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        Engine::Instance()->ChangeStateTo(nullptr, Engine::CHANGE_NOW);
        ZooTest::TearDown();
    }

    // Frames of 1/30 s with the messages that fall due.
    void Frames(const int count)
    {
        // Messages are delivered after each frame's step, so one that falls due within a frame has
        // been acted on before the next check.
        for (int i = 0; i < count; ++i) {
            Frame(FRAME);
            Engine::Instance()->DeliverDueMessages();
        }
    }
    // The fruit hangs on a tree at (4, 3, 0) in room 0.
    void Hang()
    {
        // The entry left the fruit and its home at height 0. After these two calls it hangs at
        // height 3, and entering the state has played the whistle once.
        food->SetHome(Orientation(4, 3, 0, 0, 0, 0), 0);
        food->SetState(PetFood::STATE_ON_TREE);
    }
    // Plays of the sample at full volume (the player is handed the path under the data root).
    int Plays(const std::string& wav) const
    {
        // The slash before the name keeps a longer file name with the same ending from matching,
        // and " 1.000000" leaves out quieter plays: a call ending in "/burp.wav 0.500000" is not
        // counted.
        return static_cast<int>(std::count_if(m_sound->calls.begin(), m_sound->calls.end(), [&](const std::string& call) {
            return call.rfind("PlayWav ", 0) == 0 && call.find("/" + wav + " 1.000000") != std::string::npos;
        }));
    }

    RCPtr<PetFood> food;
    RCPtr<Listener> listener;
};

TEST_F(PetFoodTest, AShakenFruitFallsAfterTheDelayAndCanThenBeCarried)
{
    Hang();
    EXPECT_EQ(Plays("whistleup.wav"), 1);
    // Hanging, the fruit has no collision volume of its own; it gets one once it has come loose,
    // as checked further down.
    EXPECT_EQ(food->GetOwnCollisionVolume(), nullptr);
    EXPECT_EQ(food->GetActionText(), Localise("$$$62"));
    PetPlayer* avatar = Avatar();
    food->TakeBy(avatar);
    EXPECT_EQ(avatar->GetCarried(), nullptr) << "the first take only shakes it";
    EXPECT_EQ(food->GetState(), PetFood::STATE_ON_TREE);
    EXPECT_TRUE(food->IsPicked());
    EXPECT_EQ(avatar->GetNearObject(), food.GetPtr());
    EXPECT_EQ(food->GetActionText(), "pick up " + Localise("food"));
    // A second take while it still hangs does not shake it again.
    food->TakeBy(avatar);
    // 17 frames are 0.567 s and the two below make 19, or 0.633 s, so the delay from shake to fall
    // must end between them. The frame to spare keeps rounding in the sum of 1/30 s steps from
    // deciding the result.
    Frames(17);
    EXPECT_EQ(food->GetState(), PetFood::STATE_ON_TREE);
    EXPECT_FLOAT_EQ(food->GetOrientation()->GetY(), 3.0f) << "a hanging fruit does not fall";
    Frames(2);
    EXPECT_EQ(food->GetState(), PetTakeable::STATE_LYING);
    EXPECT_EQ(listener->heard, 1);
    EXPECT_NE(food->GetOwnCollisionVolume(), nullptr);
    // 40 frames are 1.33 s, time enough to come down from height 3. The height is checked as a
    // range from 0 to 0.5, not as an exact resting place.
    Frames(40);
    EXPECT_EQ(listener->heard, 1) << "lying, it hops no more";
    EXPECT_LT(food->GetOrientation()->GetY(), 0.5f) << "it fell to the floor";
    EXPECT_GE(food->GetOrientation()->GetY(), 0.0f);
    food->TakeBy(avatar);
    EXPECT_EQ(avatar->GetCarried(), food.GetPtr());
    EXPECT_EQ(food->GetActionText(), Localise("$$$61"));
}

TEST_F(PetFoodTest, AFruitDroppedFromTheHandsHopsAndIsHeardAgainAfterTwoSeconds)
{
    Frames(30);
    PetPlayer* avatar = Avatar();
    food->TakeBy(avatar);
    Frames(1);
    // Read after the pick-up, so that the comparison below covers the drop alone.
    const int pickUps = food->GetDropCount();
    EXPECT_TRUE(food->ActOnCarried());
    EXPECT_EQ(avatar->GetCarried(), nullptr);
    EXPECT_EQ(food->GetState(), PetTakeable::STATE_DROPPED);
    EXPECT_EQ(listener->heard, 1);
    EXPECT_EQ(food->GetDropCount(), pickUps) << "a fruit counts no drops";
    EXPECT_FLOAT_EQ(avatar->GetOrientation()->GetY(), 0.0f) << "nor lifts its carrier";
    // 59 frames are 1.97 s, just short of the two seconds; the two below bring it to 2.03 s. In
    // that gap the state goes from dropped to lying and the listener hears the fruit a second
    // time.
    Frames(59);
    EXPECT_EQ(food->GetState(), PetTakeable::STATE_DROPPED);
    Frames(2);
    EXPECT_EQ(food->GetState(), PetTakeable::STATE_LYING);
    EXPECT_EQ(listener->heard, 2);
    EXPECT_TRUE(food->IsFalling()) << "the second hop";
}

TEST_F(PetFoodTest, ACarriedFruitStaysInTheHandsWhileTheCarrierIsInTheAir)
{
    Frames(30);
    food->TakeBy(Avatar());
    // No frame runs between this and the attempt to drop, so the avatar cannot land first. The
    // refusal shows both in the answer false and in the fruit still being carried.
    Avatar()->SetFalling(true);
    EXPECT_FALSE(food->ActOnCarried());
    EXPECT_EQ(Avatar()->GetCarried(), food.GetPtr());
}

TEST_F(PetFoodTest, AnEatenFruitShrinksIsGoneAndHangsAgainAtItsHome)
{
    Hang();
    // The fruit is put down by hand to skip the shaking. Its home stays at (4, 3, 0), which is
    // where it must come back.
    food->SetState(PetTakeable::STATE_LYING);
    Frames(30);
    Avatar()->SetNearObject(food.GetPtr());
    // Carried into the other room, and eaten there.
    Engine::Instance()->SetGameObjectRoom(food->GetId(), 1);
    level->SetCurrentRoom(1);
    // The labels must be there before the meal, or finding none after it would prove nothing.
    ASSERT_FALSE(ShownHudLabels().empty());
    // Forgets the whistle that Hang played, so the single whistle counted at the end is the one
    // for hanging again.
    m_sound->calls.clear();
    food->BeEaten(nullptr);
    EXPECT_EQ(Plays("burp.wav"), 1);
    EXPECT_EQ(food->GetState(), PetTakeable::STATE_DYING);
    EXPECT_EQ(GetPetPlayerInfo(0)->GetStat(2), 1);
    EXPECT_TRUE(ShownHudLabels().empty());
    // The fruit shrinks by one size a second: 15 frames are 0.5 s and leave 1 - 0.5 = 0.5. The
    // tolerance of 0.04 is a little more than one frame's change of 0.033.
    Frames(15);
    EXPECT_NEAR(food->GetSize(), 0.5f, 0.04f);
    EXPECT_EQ(food->GetState(), PetTakeable::STATE_DYING);
    // Now 31 frames, or 1.03 s, have passed since the meal. The size is compared exactly, so it
    // has to stop at 0 and not run on to about -0.03.
    Frames(16);
    EXPECT_EQ(food->GetState(), GameObject::STATE_REMOVED);
    EXPECT_EQ(food->GetSize(), 0.0f);
    // 119 frames are 3.97 s and two more make 4.03 s, so the fruit stays away for about four
    // seconds after it has shrunk to nothing.
    Frames(119);
    EXPECT_EQ(food->GetState(), GameObject::STATE_REMOVED);
    Frames(2);
    EXPECT_EQ(food->GetState(), PetFood::STATE_ON_TREE);
    EXPECT_EQ(*food->GetOrientation(), Orientation(4, 3, 0, 0, 0, 0));
    EXPECT_EQ(food->GetRoomId(), 0);
    EXPECT_FALSE(food->IsPicked());
    EXPECT_EQ(Plays("whistleup.wav"), 1);
    // Growing back from nothing at one size a second.
    EXPECT_LT(food->GetSize(), 0.1f);
    level->SetCurrentRoom(0);
    // 31 frames of growth add 1.03, which would overshoot; the exact comparison holds only if the
    // size is stopped at 1.
    Frames(31);
    EXPECT_EQ(food->GetSize(), 1.0f);
}

TEST_F(PetFoodTest, AnEntrysFruitLiesInItsRoomAndGrowsAgainWhereTheEntryPutIt)
{
    EXPECT_EQ(food->GetState(), PetTakeable::STATE_LYING);
    EXPECT_EQ(food->GetFoodName(), "crate.comp");
    EXPECT_STREQ(food->GetTypeName(), "pet-food");
    EXPECT_EQ(*food->GetOrientation(), Orientation(4, 0, 0, 0, 0, 0));
    EXPECT_EQ(food->GetHome(), Orientation(4, 0, 0, 0, 0, 0));
    EXPECT_EQ(food->GetHomeRoom(), 0);
    EXPECT_TRUE(food->IsSecondPass());
    EXPECT_FLOAT_EQ(food->GetBounceFactor(), 0.8f);
}

class ZooEntryTest : public ZooTest
{
};

TEST_F(ZooEntryTest, BadEntriesAreRefusedOrFailAndTheRestLoads)
{
    struct Case
    {
        const char* name;
        // Text that must not turn up in the saved zoo: the refused solid's name, or the type for
        // trees, whose entries name no solid. It is empty and not read where the load fails.
        const char* solid;
        std::string entry;
        // True when the entry alone is dropped and the others load; false when LoadLevel answers
        // STEP_FAILED.
        bool loads;
        // No object has it once the zoo is loaded.
        int refusedId;
        // Parts of console lines that must each be found in some line; their order and any further
        // lines do not matter.
        std::vector<std::string> messages;
    };
    // A block at (1, 0, 1) without rotation, up to the line where its solid's name follows.
    const std::string place = "1\n0\n1\n0\n0\n0\n// Solid name\n";
    const Case cases[] = {
        {"a fruit's name that cannot name a file", "../crate.comp", FoodEntry(0, "../crate.comp", 1, 0, 1), true,
         6002, {"Bad food - failed to load: ../crate.comp"}},
        {"a fruit's solid that does not load", "nothing.comp", FoodEntry(1, "nothing.comp", 1, 0, 1), true, 6002,
         {"nothing.comp, Line 0: ", "Couldn't open file.", "Failed to load component: nothing.comp",
          "Bad food - failed to load: nothing.comp"}},
        {"a block's name that cannot name a file", "../crate.comp",
         GameObjectEntry(300, "pet-block", 0, place + "../crate.comp\n"), true, 300,
         {"Bad solid - failed to load: ../crate.comp"}},
        {"a block's solid that does not load", "none.comp", GameObjectEntry(300, "pet-block", 1, place + "none.comp\n"),
         true, 300, {"Bad solid - failed to load: none.comp"}},
        {"a tree of food type 4", "pet-tree", GameObjectEntry(300, "pet-tree", 0, "5\n0\n5\n0\n0\n0\n4\n"), true, 300,
         {"zoo.lvl, Line 29: ", "Bad food type for tree: 4"}},
        {"a tree of food type -1", "pet-tree", GameObjectEntry(300, "pet-tree", 0, "5\n0\n5\n0\n0\n0\n-1\n"), true,
         300, {"Bad food type for tree: -1"}},
        {"a tree without its food type", "", GameObjectEntry(300, "pet-tree", 0, "5\n0\n5\n0\n0\n0\n"), false, 0,
         {"Expected food type for tree"}},
        {"a tree without its orientation", "", GameObjectEntry(300, "pet-tree", 0, "5\n0\n"), false, 0,
         {"Failed to load tree orientation"}},
        {"a fruit without its orientation", "", "pet-food\n0\ncrate.comp\n1\n2\n", false, 0,
         {"Failed to load food or."}},
        {"a block without its place", "", GameObjectEntry(300, "pet-block", 0, "1\n2\n"), false, 0,
         {"Failed to load PetTakeable OR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The refused entry between two good ones.
        std::vector<std::string> lines;
        if (c.loads) {
            // A refused fruit uses up no id: the good ones before and after it are 6000 and 6001,
            // and 6002 stays free. Blocks and trees are given id 300 by their entries.
            lines = ConsoleLines([&] { LoadZoo(FoodEntry(0, "crate.comp", 2, 0, 2) + c.entry + FoodEntry(1, "crate.comp", 3, 0, 3)); });
            Engine* engine = Engine::Instance();
            EXPECT_TRUE(engine->GetGameObjectAs<PetFood>(6000));
            EXPECT_TRUE(engine->GetGameObjectAs<PetFood>(6001));
            EXPECT_FALSE(engine->GetGameObject(c.refusedId));
            // Nothing of the refused entry is saved: the zoo reads back with two workers fewer.
            const std::string saved = (m_saveDir.Path() / "saved.lvl").string();
            ASSERT_TRUE(LevelServer::Instance()->SaveLevel(saved, false));
            std::ifstream in(saved);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The good entries do save "crate.comp", so a refused "../crate.comp" is told apart by
            // its leading "../".
            EXPECT_EQ(text.find(c.solid), std::string::npos) << text;
            EXPECT_NE(text.find("crate.comp"), std::string::npos) << text;
        } else {
            // The entry stands last, so a fruit with just two of its coordinates runs into the end
            // of the file.
            Write("zoo.lvl", "11\n3\nadd_room\n2\nout.room\nout.room\nadd-pet-player\n1\nplayer\n" + c.entry);
            LevelServer::Instance()->ResetFactory();
            LevelServer::Instance()->ClearCache();
            lines = ConsoleLines([&] {
                int answer = LevelFactory::STEP_MORE;
                // Loading goes in steps, so it is called again for as long as it answers
                // STEP_MORE; the first other answer is the result.
                while (answer == LevelFactory::STEP_MORE) {
                    answer = LevelServer::Instance()->LoadLevel("zoo.lvl", false, 0, false);
                }
                EXPECT_EQ(answer, LevelFactory::STEP_FAILED);
            });
        }
        const std::vector<std::string> messages(lines.begin(), lines.end());
        for (const std::string& m : c.messages) {
            EXPECT_THAT(messages, testing::Contains(testing::HasSubstr(m)));
        }
    }
}

} // namespace
