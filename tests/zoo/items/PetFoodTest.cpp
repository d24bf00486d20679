// Fruit: shaken loose from its tree, falling, carried and dropped, eaten and growing again at its
// home; the "pet-food" entry that lays one in a room, and the zoo's entries that are refused.
#include "support/ZooFixture.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/state/GameState.h"
#include "core/files/Localise.h"
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "support/GatheringFood.h"
#include "support/HudTesting.h"
#include "support/RecordingSoundPlayer.h"
#include "support/RoomFiles.h"
#include "world/levels/Level.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/view/HudMenu.h"
#include "zoo/items/LevelWorkerAddPetFood.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cfloat>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>
#include <variant>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// One thirtieth of a second, so the frame counts in the tests read as time: 15 frames are half a
// second, 60 are two seconds. Tests of a delay step to just before it and then just past it, which
// leaves room for rounding in the summed frame times.
constexpr double FRAME = 1.0 / 30.0;

// A takeable that counts the fruit dropped in its room.
class Listener : public PetTakeableComp
{
public:
    // Which fruit was dropped is not looked at, only that the call came. The tests read the
    // running count, so a sound heard twice shows up as 2 and not as a repeated flag.
    void OnFoodDropped(PetFood& /*food*/) override { ++heard; }
    int heard = 0;
};

// Writes the fields in the order the zoo reader takes them: keyword, room, solid name, x, y, z and
// three rotations of zero. std::to_string gives six decimals, so 2.5f becomes "2.500000". The
// closing newline lets entries be joined end to end, and no name lines are written; a version 13
// file needs them added after this text.
std::string FoodEntry(const int room, const std::string& name, const float x, const float y, const float z)
{
    return "pet-food\n" + std::to_string(room) + "\n" + name + "\n" + std::to_string(x) + "\n" + std::to_string(y) +
           "\n" + std::to_string(z) + "\n0\n0\n0\n";
}

// Starts a test with a zoo that holds one fruit, id 6000, lying at (4, 0, 0) in room 0, and a
// listener well away from it at (-6, 0, -6). A test that wants a hanging fruit calls Hang() first;
// time passes through Frames().
class PetFoodTest : public ZooTest
{
protected:
    void SetUp() override
    {
        ZooTest::SetUp();
        Engine* engine = Engine::Instance();
        // The engine state has to change at once, since the game state and the zoo are set up on
        // the very next lines. Player 0, added there, is the one whose count of eaten fruit is
        // read later.
        engine->ChangeStateTo(new EngineState, Engine::CHANGE_NOW);
        engine->GetGameState()->ClearPlayerInfos();
        engine->GetGameState()->AddPlayerInfo(new PetPlayerInfo(0, "keeper", false, false));
        LoadZoo(FoodEntry(0, "crate.comp", 4, 0, 0));
        SetTypeActivated("crate.comp");
        SetTypeActivated("pet-food");
        // The fruit of the first "pet-food" entry is found under id 6000, that of the second under
        // 6001. If it is missing, the assertion below is fatal, and googletest then skips the test
        // body but still runs TearDown.
        food = engine->GetGameObjectAs<PetFood>(6000);
        ASSERT_TRUE(food);
        // The fixture keeps its own counted reference besides the one handed to the room, so the
        // count can be read at any point of the test.
        listener = new Listener;
        AddToRoom(RCPtr<PetTakeable>(listener.GetPtr()), 200, -6, 0, -6);
    }
    // Undoes SetUp in reverse: player infos, then the engine state, then the base fixture. The two
    // pointers are left as they are and are overwritten by the next SetUp, which matters to the
    // test that calls both by hand.
    void TearDown() override
    {
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        Engine::Instance()->ChangeStateTo(nullptr, Engine::CHANGE_NOW);
        ZooTest::TearDown();
    }

    // Frames of 1/30 s with the messages that fall due.
    void Frames(const int count)
    {
        // Messages are delivered after each frame and not once at the end, so a delayed change of
        // state takes effect between two frames, as the tests of exact delays need.
        for (int i = 0; i < count; ++i) {
            Frame(FRAME);
            Engine::Instance()->DeliverDueMessages();
        }
    }
    // The fruit hangs on a tree at (4, 3, 0) in room 0.
    void Hang()
    {
        // The fruit was loaded at height 0, yet after these two calls the tests find it at height
        // 3 without moving it themselves. The home is set before the state so that a fruit that
        // hangs has a place to hang at.
        food->SetHome(Orientation(4, 3, 0, 0, 0, 0), 0);
        food->SetState(PetFood::STATE_ON_TREE);
    }
    // Plays of the sample at full volume (the player is handed the path under the data root).
    int Plays(const std::string& wav) const
    {
        // A call counts if it begins with "PlayWav " and holds the file name between a slash and
        // the volume. The slash keeps a longer name with the same ending from matching, and "
        // 1.000000" leaves out quieter plays.
        return static_cast<int>(std::count_if(m_sound->calls.begin(), m_sound->calls.end(), [&](const std::string& call) {
            return call.rfind("PlayWav ", 0) == 0 && call.find("/" + wav + " 1.000000") != std::string::npos;
        }));
    }

    // Points at the fruit of the zoo that SetUp loaded. A test that loads another zoo must look up
    // id 6000 again, or it goes on checking the old fruit.
    RCPtr<PetFood> food;
    RCPtr<Listener> listener;
};

// Follows one fruit through both meanings of a take: on the tree it only marks the fruit as picked
// and starts the delay, on the floor it puts the fruit into the hands. The action text has to
// change with it at each stage.
TEST_F(PetFoodTest, AShakenFruitFallsAfterTheDelayAndCanThenBeCarried)
{
    Hang();
    // One whistle comes from hanging the fruit. While it hangs it has no collision volume; it gets
    // one back once it is loose, as checked further down.
    EXPECT_EQ(Plays("whistleup.wav"), 1);
    EXPECT_EQ(food->GetOwnCollisionVolume(), nullptr);
    EXPECT_EQ(food->GetActionText(), Localise("$$$62"));
    PetPlayer* avatar = Avatar();
    food->TakeBy(avatar);
    EXPECT_EQ(avatar->GetCarried(), nullptr) << "the first take only shakes it";
    EXPECT_EQ(food->GetState(), PetFood::STATE_ON_TREE);
    EXPECT_TRUE(food->IsPicked());
    // The shaken fruit stays the avatar's near object, so the button still refers to it and its
    // text can change to the offer to pick up.
    EXPECT_EQ(avatar->GetNearObject(), food.GetPtr());
    EXPECT_EQ(food->GetActionText(), "pick up " + Localise("food"));
    // A second take while it still hangs does not shake it again.
    food->TakeBy(avatar);
    // 17 frames are about 0.57 s and the two below make 19, about 0.63 s, so the fall has to begin
    // between those times.
    Frames(17);
    EXPECT_EQ(food->GetState(), PetFood::STATE_ON_TREE);
    EXPECT_FLOAT_EQ(food->GetOrientation()->GetY(), 3.0f) << "a hanging fruit does not fall";
    Frames(2);
    EXPECT_EQ(food->GetState(), PetTakeable::STATE_LYING);
    // The count of one also covers the second take above: had it shaken the fruit again, another
    // drop could be heard here or in the 40 frames that follow.
    EXPECT_EQ(listener->heard, 1);
    EXPECT_NE(food->GetOwnCollisionVolume(), nullptr);
    Frames(40);
    EXPECT_EQ(listener->heard, 1) << "lying, it hops no more";
    // A range and not an exact height, because the fruit bounces and need not have come to rest 40
    // frames after it was let go.
    EXPECT_LT(food->GetOrientation()->GetY(), 0.5f) << "it fell to the floor";
    EXPECT_GE(food->GetOrientation()->GetY(), 0.0f);
    // The same call as the first take, but the fruit now lies, so this time it ends up in the
    // hands.
    food->TakeBy(avatar);
    EXPECT_EQ(avatar->GetCarried(), food.GetPtr());
    EXPECT_EQ(food->GetActionText(), Localise("$$$61"));
}

// What the action button offers for a fruit is what it does: a fruit lying anywhere, never
// shaken from a tree since the zoo loaded (one in the hall, one a pet left), is picked up.
TEST_F(PetFoodTest, TheActionTextSaysWhatTheButtonDoesWhereverTheFruitIs)
{
    struct Case {
        const char* what;
        std::function<void(PetFood*, PetPlayer*)> put;
        std::string text;
        // False means that no take is tried: a hanging fruit would only be shaken, and a carried
        // one is in the hands already.
        bool carriedAfterTake;
    };
    const std::string pickUp = "pick up " + Localise("food");
    const Case cases[] = {
        {"hanging", [this](PetFood*, PetPlayer*) { Hang(); }, Localise("$$$62"), false},
        {"lying where the zoo put it", [](PetFood* f, PetPlayer*) { f->SetState(PetTakeable::STATE_LYING); }, pickUp,
         true},
        {"carried", [](PetFood* f, PetPlayer* a) { f->SetState(PetTakeable::STATE_LYING); a->SetCarried(f); },
         Localise("$$$61"), false},
    };
    for (const Case& c : cases) {
        PetPlayer* avatar = Avatar();
        // The lying case ends with the fruit in the hands. Emptying them before put() runs keeps
        // that from leaking into the next case.
        avatar->SetCarried(nullptr);
        c.put(food.GetPtr(), avatar);
        EXPECT_EQ(food->GetActionText(), c.text) << c.what;
        if (c.carriedAfterTake) {
            food->TakeBy(avatar);
            EXPECT_EQ(avatar->GetCarried(), food.GetPtr()) << c.what << ": the button did what it said";
        }
    }
}

// A hanging fruit skips the gather of the world round it, which it has no use for while it
// hangs: shaken loose, it falls, bounces and comes to rest on the same frames at the same
// heights as one that gathered all along.
TEST_F(PetFoodTest, AShakenFruitLandsOnTheSameFrameAndHeightWhetherItGatheredWhileHanging)
{
    // The height after each frame, and the frame from which the fruit stayed at rest; landed is -1
    // if it was still moving at the end.
    struct Fall {
        std::vector<float> heights;
        int landed = -1;
    };
    const auto shakeAndFall = [this](const bool gatherWhileHanging) {
        // Both runs need a freshly loaded zoo, so the fixture is taken down and set up by hand.
        // The calls stay paired: this TearDown answers the SetUp of googletest or of the run
        // before, and the last SetUp is answered by googletest's own TearDown.
        TearDown();
        SetUp();
        Hang();
        if (gatherWhileHanging) {
            SwapInGatheringFruit(*level);
        }
        // Looked up again by id, because after the swap the fixture's pointer need not be the
        // fruit in the level. The cast below proves that the run has the kind of fruit it means to
        // measure.
        const RCPtr<PetFood> fruit = Engine::Instance()->GetGameObjectAs<PetFood>(6000);
        EXPECT_EQ(dynamic_cast<GatheringFood*>(fruit.GetPtr()) != nullptr, gatherWhileHanging);
        // Hanging a second first, as on a tree in play.
        Frames(30);
        fruit->TakeBy(Avatar());
        Fall fall;
        // Four seconds, one frame at a time, so that both runs give 120 heights that can be
        // compared frame by frame.
        for (int frame = 0; frame < 120; ++frame) {
            Frames(1);
            fall.heights.push_back(fruit->GetOrientation()->GetY());
            const bool resting = fruit->GetState() == PetTakeable::STATE_LYING && !fruit->IsFalling();
            // Movement after a rest clears the landing frame, so a short stop between two bounces
            // does not count. A fruit at rest on frame 40, moving on 41 and at rest from 60 on
            // gives 60.
            if (!resting) {
                fall.landed = -1;
            } else if (fall.landed < 0) {
                fall.landed = frame;
            }
        }
        return fall;
    };
    const Fall skipping = shakeAndFall(false);
    const Fall gathering = shakeAndFall(true);
    // It fell from the tree and came to rest on the floor well before the end.
    ASSERT_GT(skipping.landed, 18);
    // The lower bound puts the landing after the shake's delay. With the landing at frame 99 at
    // the latest, at least 21 of the 120 recorded frames show the fruit at rest, so the last
    // height is a settled one.
    ASSERT_LT(skipping.landed, 100);
    EXPECT_NEAR(skipping.heights.back(), 0.0f, 0.01f);
    EXPECT_EQ(gathering.landed, skipping.landed);
    // Compared without a tolerance: the two falls must give equal floats on each frame, not merely
    // similar curves.
    EXPECT_EQ(gathering.heights, skipping.heights);
}

TEST_F(PetFoodTest, AFruitRestingOnSomethingFallsToTheFloorOnceItsSupportGoes)
{
    // A crate standing where the fruit lands; it rests on the crate's top. A pet's or the
    // avatar's own volume holds a fruit just the same, and they walk off.
    Engine::Instance()->ClearGameObjects();
    LoadZoo(FoodEntry(0, "crate.comp", 3, 2.5f, 0) + BlockEntry(300, 3, 0, 0));
    // The fixture's pointer still refers to the fruit of the zoo that was just cleared, so it is
    // replaced by the new one.
    food = Engine::Instance()->GetGameObjectAs<PetFood>(6000);
    const RCPtr<PetTakeable> crate = Engine::Instance()->GetGameObjectAs<PetTakeable>(300);
    ASSERT_TRUE(food);
    ASSERT_TRUE(crate);
    food->SetState(PetTakeable::STATE_LYING);
    // Three seconds to drop from 2.5 and settle. The crate stands at height 0 and the fruit is
    // expected at 1, the height of the crate's top.
    Frames(90);
    ASSERT_FALSE(food->IsFalling());
    EXPECT_NEAR(food->GetOrientation()->GetY(), 1.0f, 0.01f) << "on the crate";
    // The support goes.
    crate->SetOrientation(Orientation(8, 0, 0, 0, 0, 0));
    // Only the crate was moved, from x 3 to x 8; nothing is called on the fruit. It has to find
    // out by itself, while at rest, that nothing holds it any more.
    Frames(90);
    EXPECT_FALSE(food->IsFalling());
    EXPECT_NEAR(food->GetOrientation()->GetY(), 0.0f, 0.01f) << "fell to the floor";
}

// A drop from the hands takes a different way from a shake: the fruit is heard at once, stays in
// the dropped state for two seconds, and is then heard a second time as it hops and passes to
// lying.
TEST_F(PetFoodTest, AFruitDroppedFromTheHandsHopsAndIsHeardAgainAfterTwoSeconds)
{
    Frames(30);
    PetPlayer* avatar = Avatar();
    food->TakeBy(avatar);
    Frames(1);
    // The drop count as it stands while the fruit is carried, kept to show that the drop below
    // leaves it unchanged.
    const int pickUps = food->GetDropCount();
    EXPECT_TRUE(food->ActOnCarried());
    EXPECT_EQ(avatar->GetCarried(), nullptr);
    EXPECT_EQ(food->GetState(), PetTakeable::STATE_DROPPED);
    // Heard without a frame in between, so the first call comes from the drop itself and not from
    // a delayed message.
    EXPECT_EQ(listener->heard, 1);
    EXPECT_EQ(food->GetDropCount(), pickUps) << "a fruit counts no drops";
    EXPECT_FLOAT_EQ(avatar->GetOrientation()->GetY(), 0.0f) << "nor lifts its carrier";
    // 59 frames are just under two seconds and the two below make 61, just over, so the change is
    // pinned to the two-second mark.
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
    Avatar()->SetFalling(true);
    // False tells the caller that the button did nothing: the carrier is in the air, and the fruit
    // stays where it is.
    EXPECT_FALSE(food->ActOnCarried());
    EXPECT_EQ(Avatar()->GetCarried(), food.GetPtr());
}

// Follows a fruit from the bite to its return: it shrinks for one second, is gone for four, then
// hangs at full height again and grows for one second. It is eaten in room 1 to show that it comes
// back to the home in room 0, not to where it was eaten.
TEST_F(PetFoodTest, AnEatenFruitShrinksIsGoneAndHangsAgainAtItsHome)
{
    Hang();
    food->SetState(PetTakeable::STATE_LYING);
    Frames(30);
    Avatar()->SetNearObject(food.GetPtr());
    // Carried into the other room, and eaten there.
    Engine::Instance()->SetGameObjectRoom(food->GetId(), 1);
    level->SetCurrentRoom(1);
    // Without a label on show beforehand, the check below that eating clears the labels would
    // prove nothing.
    ASSERT_FALSE(ShownHudLabels().empty());
    // Forgets the whistle that Hang() caused, so the single one counted at the end belongs to the
    // fruit's return.
    m_sound->calls.clear();
    food->BeEaten(nullptr);
    EXPECT_EQ(Plays("burp.wav"), 1);
    EXPECT_EQ(food->GetState(), PetTakeable::STATE_DYING);
    EXPECT_EQ(GetPetPlayerInfo(0)->GetStat(Statistic::FRUIT_EATEN), 1);
    EXPECT_TRUE(ShownHudLabels().empty());
    Frames(15);
    // Half a second at one size a second takes the size from 1 to 0.5. The tolerance of 0.04 is a
    // little more than one frame's change of 0.033.
    EXPECT_NEAR(food->GetSize(), 0.5f, 0.04f);
    EXPECT_EQ(food->GetState(), PetTakeable::STATE_DYING);
    // Brings the time to 31 frames, just past the full second that shrinking takes.
    Frames(16);
    EXPECT_EQ(food->GetState(), GameObject::STATE_REMOVED);
    EXPECT_EQ(food->GetSize(), 0.0f);
    // 119 frames are just under four seconds after the removal and the two below make 121, just
    // over. Until then the fruit has to stay removed.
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
    Frames(31);
    // Exactly 1 although more than 30 frames have passed since it began to grow: the size stops at
    // full and does not run past it.
    EXPECT_EQ(food->GetSize(), 1.0f);
}

TEST_F(PetFoodTest, AnEntrysFruitLiesInItsRoomAndGrowsAgainWhereTheEntryPutIt)
{
    EXPECT_EQ(food->GetState(), PetTakeable::STATE_LYING);
    EXPECT_EQ(food->GetFoodName(), "crate.comp");
    EXPECT_STREQ(food->GetTypeName(), "pet-food");
    EXPECT_EQ(*food->GetOrientation(), Orientation(4, 0, 0, 0, 0, 0));
    // The entry has no field for a home. The place it gives serves as both the first position and
    // the home, which is where the fruit grows again after being eaten.
    EXPECT_EQ(food->GetHome(), Orientation(4, 0, 0, 0, 0, 0));
    EXPECT_EQ(food->GetHomeRoom(), 0);
    EXPECT_TRUE(food->IsSecondPass());
    EXPECT_FLOAT_EQ(food->GetBounceFactor(), 0.8f);
}

// As the pencil names it: the saved zoo keeps the name and gives it back to the fruit.
TEST_F(PetFoodTest, ANamedFruitIsStillNamedOnceTheZooIsSavedAndLoaded)
{
    food->SetName("PIP");
    const std::string saved = (m_saveDir.Path() / "saved.lvl").string();
    ASSERT_TRUE(LevelServer::Instance()->SaveLevel(saved));
    std::ifstream in(saved);
    // The stream iterators copy the characters unchanged, line breaks included. The extra
    // parentheses round the first argument keep the line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fixes the layout of the saved entry: solid name, place with six decimals, then a flag of 1
    // and the name on its own line. The search starts at the solid name, so the parts must follow
    // each other without a gap.
    EXPECT_NE(text.find("crate.comp\n// Translation x, y, z\n4.000000\n0.000000\n0.000000\n"
                        "// Rotation x, y, z\n0.000000\n0.000000\n0.000000\n// Name\n1\nPIP\n"),
              std::string::npos)
        << text;
    LoadZooFile(text);
    const RCPtr<PetFood> loaded = Engine::Instance()->GetGameObjectAs<PetFood>(6000);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "PIP");
    EXPECT_EQ(loaded->GetHome(), Orientation(4, 0, 0, 0, 0, 0));
}

// A bare fixture with no fruit or player set up beforehand, since the tests below write and load
// their own zoo for each case.
class ZooEntryTest : public ZooTest
{
};

// An "add-pet" entry: a one-stage egg of id 5003 in the room, at (x, 0, 0).
std::string PetAt(const int room, const std::string& x)
{
    // The position is taken as text and lands in the file digit for digit. The id is part of the
    // entry, which is why the pet cases below look for 5003 and not for an id handed out during
    // loading.
    return "add-pet\n" + std::to_string(room) + "\n1\n1\negg\n0\n0\n1.0\n0\n0\n0\n0\n0\n0\n0\n5003\n1\n" + x +
           "\n0\n0\n0\n0\n0\n0\n0\n0\n0\n";
}

// Separates two outcomes. An entry that can be read whole but is unacceptable is left out with a
// message while the zoo still loads; an entry that breaks off too early makes the whole load fail.
TEST_F(ZooEntryTest, BadEntriesAreRefusedOrFailAndTheRestLoads)
{
    struct Case
    {
        const char* name;
        // Text that must be missing from the saved zoo. It has to be something the two good fruits
        // do not write, so cases that use crate.comp name the entry's type here instead. Empty
        // where the load fails and nothing is saved.
        const char* solid;
        std::string entry;
        bool loads;
        // No object has it once the zoo is loaded.
        int refusedId;
        // Parts of console lines. Each must turn up somewhere, in any order, and other lines may
        // stand beside them.
        std::vector<std::string> messages;
    };
    // Position (1, 0, 1) without a turn, followed by a comment line, as a block or gate entry has
    // before its solid's name.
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
        {"a gate whose solid has no door", "pet-gate",
         GameObjectEntry(300, "pet-gate", 0, place + "crate.comp\ncrate.comp\n0\n"), true, 300,
         {"Bad gate solid - no door: crate.comp"}},
        {"a gate's lock name that cannot name a file", "pet-gate",
         GameObjectEntry(300, "pet-gate", 0, place + "crate.comp\n/crate.comp\n1\n"), true, 300,
         {"Bad gate lock solid: /crate.comp"}},
        {"a gate's lock that does not load", "pet-gate",
         GameObjectEntry(300, "pet-gate", 0, place + "crate.comp\nno-lock.comp\n1\n"), true, 300,
         {"Bad gate lock solid: no-lock.comp"}},
        {"a gate without its locked flag", "", GameObjectEntry(300, "pet-gate", 0, place + "crate.comp\ncrate.comp\n"),
         false, 0, {"Expected gate locked flag"}},
        // Places no room reaches, of objects whose classes keep them as read.
        {"a doorway beyond every room", "zoo-floor.comp",
         GameObjectEntry(300, "pet-doorway", 0, "zoo-floor.comp\n2000000\n0\n1\n0\n0\n0\n"), true, 300,
         {"Bad pet-doorway orientation"}},
        {"a camera near the largest float", "zoo-floor.comp",
         GameObjectEntry(300, "camera", 0, "-3e38\n0\n1\n0\n0\n0\nzoo-floor.comp\ncrate.comp\n"), true, 300,
         {"Bad camera orientation"}},
        {"a portal's destination turned for ages", "portaldest",
         GameObjectEntry(300, "portaldest", 0, "1\n0\n1\n0\n-5000000\n0\n"), true, 300,
         {"Bad portaldest orientation"}},
        {"a pet beyond every room", "egg", PetAt(0, "2000000"), true, 5003, {"Bad pet orientation"}},
        // Rooms the zoo does not have (it has rooms 0 and 1).
        {"a block in room 2", "zoo-floor.comp", GameObjectEntry(300, "pet-block", 2, place + "zoo-floor.comp\n"), true,
         300, {"Left out the game_objects entry in room 2: the level has 2 rooms."}},
        {"a fruit in room -1", "zoo-floor.comp", FoodEntry(-1, "zoo-floor.comp", 1, 0, 1), true, 6002,
         {"Left out the pet-food entry in room -1"}},
        {"a pet in room 9", "egg", PetAt(9, "2"), true, 5003, {"Left out the add-pet entry in room 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The refused entry between two good ones.
        std::vector<std::string> lines;
        if (c.loads) {
            // The good fruit after the refused entry shows that reading went on at the right line.
            // Refused fruit uses up no id: the good ones get 6000 and 6001, so in the fruit cases
            // 6002 would exist only if the bad one had been kept.
            lines = ConsoleLines([&] { LoadZoo(FoodEntry(0, "crate.comp", 2, 0, 2) + c.entry + FoodEntry(1, "crate.comp", 3, 0, 3)); });
            Engine* engine = Engine::Instance();
            EXPECT_TRUE(engine->GetGameObjectAs<PetFood>(6000));
            EXPECT_TRUE(engine->GetGameObjectAs<PetFood>(6001));
            EXPECT_FALSE(engine->GetGameObject(c.refusedId));
            // Nothing of the refused entry is saved: the zoo reads back with two workers fewer.
            const std::string saved = (m_saveDir.Path() / "saved.lvl").string();
            ASSERT_TRUE(LevelServer::Instance()->SaveLevel(saved));
            std::ifstream in(saved);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A search for "../crate.comp" is not misled by the plain "crate.comp" of the good
            // fruits. The check below makes sure those were saved, so an empty file cannot pass.
            EXPECT_EQ(text.find(c.solid), std::string::npos) << text;
            EXPECT_NE(text.find("crate.comp"), std::string::npos) << text;
        } else {
            // The 3 matches the entries that follow: the rooms, the player and the one under test.
            // That one comes last, so an entry cut short runs into the end of the file and not
            // into another entry's lines.
            Write("zoo.lvl", "11\n3\nadd_room\n2\nout.room\nout.room\nadd-pet-player\n1\nplayer\n" + c.entry);
            // The cases reuse the name zoo.lvl with different contents, so what the server holds
            // from an earlier load is dropped first.
            LevelServer::Instance()->ResetFactory();
            LevelServer::Instance()->ClearCache();
            lines = ConsoleLines([&] {
                int answer = LevelFactory::STEP_MORE;
                // Loading goes in steps: STEP_MORE asks for another call, and the loop ends on the
                // first other answer, which here has to be a failure.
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

// A "pet-food" entry keeps its fruit's name after the place from version 13 on; the files of
// 11 and 12 have none there and load as they always did.
TEST_F(ZooEntryTest, AFruitsNameIsReadFromZooFilesOfVersionThirteenOn)
{
    struct NameCase
    {
        const char* what;
        int version;
        // Put straight after the fruit's last rotation line, where a version 13 reader looks for
        // the flag and the name.
        std::string nameLines;
        bool loads;
        const char* name;
        std::vector<std::string> messages;
    };
    const NameCase cases[] = {
        {"before takeables had names", 11, "", true, "", {}},
        {"before fruit had names", 12, "", true, "", {}},
        {"named", 13, "// Name\n1\nPIP\n", true, "PIP", {}},
        {"unnamed", 13, "// Name\n0\n", true, "", {}},
        {"a sign", 13, "// Name\n1\nP-P\n", true, "", {"zoo.lvl, Line 21: ", "Refused a name"}},
        {"33 letters", 13, "// Name\n1\n" + std::string(33, 'p') + "\n", true, "",
         {"zoo.lvl, Line 21: ", "Refused a name"}},
        {"no flag", 13, "", false, "", {"Expected name flag for item"}},
        {"no name", 13, "// Name\n1\n", false, "", {"Expected item name"}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        Write("zoo.lvl", std::to_string(c.version) + "\n3\nadd_room\n2\nout.room\nout.room\nadd-pet-player\n1\nplayer\n" +
                             FoodEntry(0, "crate.comp", 4, 0, 0) + c.nameLines);
        LevelServer::Instance()->ResetFactory();
        LevelServer::Instance()->ClearCache();
        const std::vector<std::string> lines = ConsoleLines([&] {
            int answer = LevelFactory::STEP_MORE;
            while (answer == LevelFactory::STEP_MORE) {
                answer = LevelServer::Instance()->LoadLevel("zoo.lvl", false, 0, false);
            }
            EXPECT_EQ(answer, c.loads ? LevelFactory::STEP_DONE : LevelFactory::STEP_FAILED);
        });
        for (const std::string& m : c.messages) {
            EXPECT_THAT(lines, testing::Contains(testing::HasSubstr(m)));
        }
        // Cases without messages must not mention a name on the console at all; lines about other
        // things are let through.
        if (c.messages.empty()) {
            EXPECT_THAT(lines, testing::Not(testing::Contains(testing::HasSubstr("name"))));
        }
        if (c.loads) {
            const RCPtr<PetFood> loaded = Engine::Instance()->GetGameObjectAs<PetFood>(6000);
            ASSERT_TRUE(loaded);
            EXPECT_EQ(loaded->GetName(), c.name);
            EXPECT_EQ(loaded->GetHome(), Orientation(4, 0, 0, 0, 0, 0));
        }
    }
}

// Only a binary body can hold an orientation that is no number: the text reader wants digits.
TEST_F(ZooEntryTest, BinaryBodiesWhoseOrientationIsNoNumberAreRefusedWithTheirReason)
{
    using Value = std::variant<int, float, std::string>;
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float INF = std::numeric_limits<float>::infinity();
    // Six values, x, y, z and the three rotations, with the one at index "at" replaced; -1 leaves
    // them whole. place(INF, 4) for example replaces the 90 degree turn about y.
    const auto place = [](const float bad, const int at) {
        std::vector<Value> values = {1.0f, 0.0f, 1.0f, 0.0f, 90.0f, 0.0f};
        if (at >= 0) {
            values[at] = bad;
        }
        return values;
    };
    // Takes the first list by value so that it can be extended and returned. Objects have their
    // place first and then the rest; the fruit entry has room and solid name before its place.
    const auto join = [](std::vector<Value> first, const std::vector<Value>& rest) {
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    };
    struct Case
    {
        const char* name;
        // A game-object type, or null for the "pet-food" entry.
        const char* type;
        std::vector<Value> body;
        // Empty: read and kept.
        std::string reason;
    };
    const std::string crate = "crate.comp";
    const Case cases[] = {
        {"a block", "pet-block", join(place(0, -1), {crate}), ""},
        {"a block at x nan", "pet-block", join(place(NaN, 0), {crate}), "Bad block orientation"},
        {"a block turned inf", "pet-block", join(place(INF, 4), {crate}), "Bad block orientation"},
        {"a rock at z -inf", "pet-rock", join(place(-INF, 2), {crate}), "Bad block orientation"},
        {"a fence tilted nan", "pet-fence", join(place(NaN, 3), {crate}), "Bad block orientation"},
        {"a gate at y nan", "pet-gate", join(place(NaN, 1), {crate, crate, 0}), "Bad block orientation"},
        {"a tree", "pet-tree", join(place(0, -1), {1}), ""},
        {"a tree turned nan", "pet-tree", join(place(NaN, 5), {1}), "Bad tree orientation"},
        {"a fruit", nullptr, join({0, crate}, place(0, -1)), ""},
        {"a fruit at x inf", nullptr, join({0, crate}, place(INF, 0)), "Bad food orientation"},
        // Past every room, as a text float past a float's reach reads.
        {"a block beyond every room", "pet-block", join(place(2.0e6f, 0), {crate}), "Bad block orientation"},
        {"a tree at the largest float", "pet-tree", join(place(FLT_MAX, 2), {1}), "Bad tree orientation"},
        {"a fruit turned for ages", nullptr, join({0, crate}, place(-1.0e7f, 4)), "Bad food orientation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File out(false, File::IMPL_MEM);
        ASSERT_TRUE(out.OpenWrite("body.lvl", 0, true, true, true));
        for (const Value& value : c.body) {
            // The type held in the variant decides how a value is written, so 0 and 0.0f are not
            // interchangeable in the tables above. get_if gives null for a type that is not held,
            // and the next one is tried.
            if (const int* number = std::get_if<int>(&value)) {
                out.WriteInteger(*number);
            } else if (const float* real = std::get_if<float>(&value)) {
                out.WriteFloat(*real);
            } else {
                out.WriteString(std::get<std::string>(value));
            }
        }
        File in(false, File::IMPL_MEM);
        // Reads from the same memory the values were written to, so no file on disk is needed. The
        // name passed to OpenRead is the one expected in the report.
        in.GetMemImpl()->SetBuffer(out.GetMemImpl()->GetBuffer());
        ASSERT_TRUE(in.OpenRead("body.lvl", true));
        bool read = false;
        bool refused = false;
        File back(false, File::IMPL_MEM);
        ASSERT_TRUE(back.OpenWrite("back.lvl", 0, true, true, true));
        const std::vector<std::string> lines = ConsoleLines([&] {
            if (c.type) {
                const RCPtr<GameObject> object = SingleGameObjectFactory::Instance()->Create(c.type);
                // A failed assertion here leaves only the lambda. "read" then stays false, so the
                // check after it fails as well.
                ASSERT_TRUE(object);
                read = object->Load(in);
                refused = object->IsLoadRefused();
                EXPECT_TRUE(object->Save(back));
            } else {
                LevelWorkerAddPetFood worker;
                read = worker.Load(&in);
                refused = worker.IsRefused();
                EXPECT_TRUE(worker.Save(&back));
            }
        });
        // A refusal is not a read error: Load() still answers true, and the refusal is asked for
        // separately.
        EXPECT_TRUE(read);
        // Read whole, even refused: it saves back what it read.
        EXPECT_EQ(back.GetMemImpl()->GetBuffer(), out.GetMemImpl()->GetBuffer());
        EXPECT_EQ(refused, !c.reason.empty());
        const std::vector<std::string> messages(lines.begin(), lines.end());
        if (c.reason.empty()) {
            EXPECT_THAT(messages, testing::IsEmpty());
        } else {
            // One report: where, then why.
            EXPECT_THAT(messages, testing::ElementsAre(testing::HasSubstr("body.lvl, Line "), c.reason));
        }
    }
}

} // namespace
