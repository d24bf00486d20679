// The avatar: walking to a click and stopping, the near object on the way, positioning a block
// with the play camera overhead, a room change while carrying, keys for the artefact in use, a
// trail for each avatar, and the "add-pet-player" entry that makes the avatars.
#include "support/HudTesting.h"
#include "support/ZooFixture.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/maths/Orientation.h"
#include "game/play/EsPetMain.h"
#include "game/play/LevelWorkerAddPetPlayer.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/view/HudMenu.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetBlock.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/PetTakeableMesh.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Leaves height out: (0, 0, 6) and (0.4, 3, 6) are 0.4 apart here, though over 3 apart in space.
float Ground(const Vec3f& a, const Vec3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Each test starts with an avatar and two settled crates: 100 at (2, 0, 0), which `block` holds,
// and 101 at (0, 0, -3).
class AvatarTest : public ZooTest
{
protected:
    void SetUp() override
    {
        ZooTest::SetUp();
        // The engine gets a raw pointer to a state that this fixture holds, so TearDown puts null
        // in its place while the fixture is still alive.
        Engine::Instance()->AddState("pet-main", play.GetPtr());
        LoadZoo(BlockEntry(100, 2, 0, 0) + BlockEntry(101, 0, 0, -3));
        // An item of a kind that isn't activated is refused as the near object, so without this
        // the near-object tests would fail.
        SetTypeActivated("crate.comp");
        block = Engine::Instance()->GetGameObjectAs<PetBlock>(100);
        ASSERT_TRUE(block);
        play->OnNewGame();
        avatar = Avatar();
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
    }
    void TearDown() override
    {
        // Comes before the base class takes the rest down, so the engine no longer has the play
        // state by then.
        Engine::Instance()->AddState("pet-main", nullptr);
        ZooTest::TearDown();
    }
    // Frames until the avatar stops walking (at most n).
    int WalkUntilStopped(const int n = 200)
    {
        // Returns the frames it ran. A result of n means the walk used up its allowance, so
        // callers expect less than n to prove that the avatar stopped by itself.
        int frames = 0;
        while (avatar->IsWalking() && frames < n) {
            Frame();
            ++frames;
        }
        return frames;
    }

    RCPtr<EsPetMain> play = new EsPetMain;
    // Borrowed: the level's avatar, fetched after the zoo is loaded.
    PetPlayer* avatar = nullptr;
    RCPtr<PetBlock> block;
};

TEST_F(AvatarTest, AClickWalksTheAvatarToThePointLeavingPrintsAndItStopsWithinHalfAUnit)
{
    // The walk is 5 units straight along z, at x = 6, clear of both crates.
    avatar->SetOrientation(Orientation(6, 0, 6, 0, 0, 0));
    avatar->SetMouseDown(true);
    avatar->OnMouseClick(Vec3f(6, 0, 1), nullptr);
    EXPECT_TRUE(avatar->IsWalking());
    EXPECT_LT(WalkUntilStopped(), 200);
    EXPECT_FALSE(avatar->IsMouseDown());
    EXPECT_EQ(avatar->GetSpeed(), 0.0f);
    const Vec3f at = avatar->GetPosition();
    EXPECT_LT(Ground(at, Vec3f(6, 0, 1)), 0.5f);
    // With the bound above, this pins the stop to between 0.3 and 0.5 from the click. An avatar
    // set exactly on the point at the end of its walk would fail here.
    EXPECT_GT(Ground(at, Vec3f(6, 0, 1)), 0.3f) << "it stops as soon as it is close enough";
    EXPECT_GT(avatar->GetTrail().GetNextIndex(), 10);
}

TEST_F(AvatarTest, ArrivalIsJudgedOnTheGroundPlane)
{
    struct ArrivalCase
    {
        Vec3f destination;
        bool walking;
    };
    // The first two destinations are 0.4 away on the ground but 3 above or below, and count as
    // reached. The third is level with the avatar and 0.6 away, so the walk goes on. The limit
    // lies between the two.
    const ArrivalCase cases[] = {
        {{0.4f, 3, 6}, false},
        {{0, -3, 6.4f}, false},
        {{0.6f, 0, 6}, true},
    };
    for (const ArrivalCase& c : cases) {
        avatar->SetOrientation(Orientation(0, 0, 6, 0, 0, 0));
        // The last case leaves the avatar walking and the cases share one avatar, so place and
        // speed are reset before the new destination is set.
        avatar->SetSpeed(0.0f);
        avatar->SetDestination(c.destination);
        Frame();
        EXPECT_EQ(avatar->IsWalking(), c.walking) << c.destination.x << " " << c.destination.y;
    }
}

TEST_F(AvatarTest, ReleasingAfterAClickOnAnObjectForgetsItAndWalksOn)
{
    avatar->SetMouseDown(true);
    // The point and the object are given separately. The crate is at (2, 0, 0), yet the walk heads
    // for (5, 0, 5), as the last expectation shows.
    avatar->OnMouseClick(Vec3f(5, 0, 5), block.GetPtr());
    EXPECT_EQ(avatar->GetDragObject(), block.GetPtr());
    Frame();
    EXPECT_EQ(avatar->GetDragObject(), block.GetPtr());
    avatar->SetMouseDown(false);
    // The release takes effect in the next frame, so the object is checked after this one. The
    // destination outlives it.
    Frame();
    EXPECT_EQ(avatar->GetDragObject(), nullptr);
    EXPECT_TRUE(avatar->IsWalking());
    EXPECT_EQ(avatar->GetDestination().x, 5.0f);
}

// The crate at (0, 0, -3) stands between the avatar and a click beyond it: the walk goes round
// it. A click on the crate itself walks up to it, and the walk ends pressed against it; either
// way the mouse is let go.
TEST_F(AvatarTest, AClickBeyondACrateWalksRoundItAndAClickOnItWalksUpToIt)
{
    struct CrateCase
    {
        const char* what;
        Vec3f click;
        // How near the avatar's feet end to the click, on the ground plane.
        float within;
    };
    // The crate is solid, so the feet can't reach its middle and the second case needs the wider
    // limit of 1.2. The click's height of 0.5 plays no part in the distance.
    const CrateCase cases[] = {
        {"beyond the crate", Vec3f(0, 0, -6), 0.5f},
        {"on the crate", Vec3f(0, 0.5f, -3), 1.2f},
    };
    for (const CrateCase& c : cases) {
        avatar->SetOrientation(Orientation(0, 0, 0, 0, 180, 0));
        avatar->SetMouseDown(true);
        // No object is passed even for the click on the crate, so the walk has just the point to
        // go by and is ended by what stands in the way.
        avatar->OnMouseClick(c.click, nullptr);
        EXPECT_LT(WalkUntilStopped(), 200) << c.what;
        EXPECT_FALSE(avatar->IsMouseDown()) << c.what;
        EXPECT_LT(Ground(avatar->GetPosition(), c.click), c.within) << c.what;
    }
}

TEST_F(AvatarTest, WalkingAwayForgetsTheNearObjectUnlessSomethingIsCarried)
{
    for (const bool carrying : {false, true}) {
        avatar->SetOrientation(Orientation(1, 0, 0, 0, 0, 0));
        avatar->SetNearObject(block.GetPtr());
        ASSERT_EQ(avatar->GetNearObject(), block.GetPtr());
        // Made in both passes but put in the room and taken in the second one alone, so the first
        // pass walks with empty hands.
        const RCPtr<PetTakeableMesh> item = new PetTakeableMesh;
        if (carrying) {
            AddToRoom(item, 300, 1, 0, 0);
            SetTypeActivated(item->GetTypeNameString());
            item->TakeBy(avatar);
        }
        avatar->SetDestination(Vec3f(8, 0, 8));
        WalkUntilStopped();
        // Compares two truths: the crate must still be the near object exactly when something is
        // carried. The next line does the same for the menu, which stays up while there is
        // something to drop.
        EXPECT_EQ(avatar->GetNearObject() == block.GetPtr(), carrying);
        EXPECT_EQ(ShownHudLabels().empty(), !carrying);
        avatar->DropCarried();
    }
}

TEST_F(AvatarTest, PositioningMovesTheBlockToTheDestinationAtItsHeightWithTheCameraOverhead)
{
    PetCamera* camera = GetPetCamera(0);
    ASSERT_NE(camera, nullptr);
    PetBlock::PositionCommand(block.GetPtr()).Do();
    EXPECT_TRUE(avatar->IsDragging());
    EXPECT_EQ(avatar->GetDragObject(), block.GetPtr());
    EXPECT_TRUE(camera->IsOverhead());
    EXPECT_EQ(block->GetState(), PetTakeable::STATE_CARRIED);
    EXPECT_TRUE(block->IsDrawLast());
    EXPECT_THAT(ShownHudLabels(), testing::ElementsAre("rotate", "done"));
    EXPECT_FALSE(avatar->IsWalking());

    // Switched off by hand, so that finding it on again after the frame below proves that
    // positioning sets it in the frame and not just once at the start.
    camera->SetOverhead(false);
    const Vec3f from = avatar->GetPosition();
    const float height = block->GetOrientation()->GetY();
    avatar->SetMouseDown(true);
    avatar->OnMouseClick(Vec3f(3.4f, 0, -2.6f), nullptr);
    // The click passed no object, yet the block stays the dragged one: while positioning, a click
    // gives a new place and doesn't choose another thing.
    EXPECT_EQ(avatar->GetDragObject(), block.GetPtr());
    Frame();
    EXPECT_FALSE(avatar->IsWalking());
    EXPECT_EQ(avatar->GetPosition(), from);
    // x and z come from the click and the height from the block itself. The avatar stays where it
    // was, so the destination moves the block in its stead.
    EXPECT_EQ(*block->GetOrientation(), Orientation(3.4f, height, -2.6f, 0, 0, 0));
    EXPECT_TRUE(camera->IsOverhead());
    // The state says carried but there is no carrier: a block being positioned is not in the
    // avatar's hands.
    EXPECT_EQ(block->GetCarrier(), nullptr);

    PetPlayer::CommandDragRotate rotate;
    EXPECT_FALSE(rotate.Do());
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetYRot(), 90.0f);
    Orientation turned = *block->GetOrientation();
    // A turn off the quarters, to show the rounding when positioning ends: 130 is 40 from 90 and
    // 50 from 180, so it becomes 90. Likewise x 3.4 becomes 3 and z -2.6 becomes -3.
    turned.SetYRot(130.0f);
    block->SetOrientation(turned);

    PetPlayer::CommandCancelDrag done;
    EXPECT_FALSE(done.Do());
    const Orientation* placed = block->GetOrientation();
    EXPECT_FLOAT_EQ(placed->GetX(), 3.0f);
    EXPECT_FLOAT_EQ(placed->GetZ(), -3.0f);
    EXPECT_FLOAT_EQ(placed->GetYRot(), 90.0f);
    EXPECT_EQ(block->GetState(), PetTakeable::STATE_DROPPED);
    EXPECT_FALSE(block->IsDrawLast());
    // The avatar goes up by 1, the height of the crate, just as when it drops one from its hands.
    EXPECT_FLOAT_EQ(avatar->GetPosition().y, from.y + 1.0f);
    EXPECT_FALSE(avatar->IsDragging());
    EXPECT_EQ(avatar->GetDragObject(), nullptr);
    EXPECT_FALSE(camera->IsOverhead());
    EXPECT_TRUE(ShownHudLabels().empty());
}

TEST_F(AvatarTest, WhilePositioningNoOtherItemBecomesTheNearObject)
{
    PetBlock::PositionCommand(block.GetPtr()).Do();
    const RCPtr<PetBlock> other = Engine::Instance()->GetGameObjectAs<PetBlock>(101);
    // The crate is of an activated kind and the avatar has no near object, so the refusal can come
    // from the positioning alone. The menu must keep its two buttons too.
    avatar->SetNearObject(other.GetPtr());
    EXPECT_EQ(avatar->GetNearObject(), nullptr);
    EXPECT_THAT(ShownHudLabels(), testing::ElementsAre("rotate", "done"));
}

TEST_F(AvatarTest, ARoomChangeWhileCarryingTakesTheItemAlongAndAMovingAvatarWalksOn)
{
    avatar->SetOrientation(Orientation(0, 0, 0, 0, 90, 0));
    avatar->SetHeading(90.0f);
    block->TakeBy(avatar);
    avatar->SetSpeed(4.0f);
    // The avatar is moved in the engine and the level's room is switched before OnEnterRoom runs.
    // The item is not moved here, so its new room below is the work of OnEnterRoom.
    Engine::Instance()->SetGameObjectRoom(avatar->GetId(), 1);
    level->SetCurrentRoom(1);
    avatar->OnEnterRoom();
    EXPECT_EQ(Engine::Instance()->GetGameObjectPlace(block->GetId()).second, 1);
    EXPECT_EQ(block->GetRoomId(), 1);
    EXPECT_EQ(avatar->GetCarried(), block.GetPtr());
    EXPECT_TRUE(avatar->IsWalking());
    // Heading 90 points along x, so the new destination is 2 units ahead of the origin. A speed of
    // 4 braked by 4 is used up after 16 / (2 * 4) = 2 units, the same distance.
    EXPECT_NEAR(avatar->GetDestination().x, 2.0f, 1e-5f);
    EXPECT_NEAR(avatar->GetDestination().z, 0.0f, 1e-5f);
    EXPECT_EQ(avatar->GetAcceleration(), -4.0f);
    EXPECT_FALSE(avatar->IsMouseDown());
}

TEST_F(AvatarTest, KeysGoToTheArtefactInUse)
{
    class Artefact : public PetTakeableMesh
    {
    public:
        // Keeps presses and releases apart by sign: 66 down is recorded as 66, and 66 up as -66.
        void OnKey(const int keyCode, const bool down) override { keys.push_back(down ? keyCode : -keyCode); }
        std::vector<int> keys;
    };
    const RCPtr<Artefact> artefact = new Artefact;
    AddToRoom(artefact, 300, 1, 0, 1);
    // Sent before an artefact is in use, as 67 is sent after it is put away. Neither may turn up
    // in the list.
    avatar->OnKey(65, true);
    avatar->SetUsedArtefact(artefact.GetPtr());
    avatar->OnKey(66, true);
    avatar->OnKey(66, false);
    avatar->SetUsedArtefact(nullptr);
    avatar->OnKey(67, true);
    EXPECT_THAT(artefact->keys, testing::ElementsAre(66, -66));
}

TEST_F(AvatarTest, TwoAvatarsLeaveTwoTrails)
{
    const RCPtr<PetPlayer> second = new PetPlayer;
    second->SetId(2);
    second->SetRoomId(0);
    second->SetOrientation(Orientation(-6, 0, 6, 0, 0, 0));
    level->AddGameObject(RCPtr<GameObject>(second.GetPtr()));
    avatar->SetOrientation(Orientation(6, 0, 6, 0, 0, 0));
    // One walks along x and the other along z, so they stay at least 12 units apart. A trail
    // shared by both would end more than 0.5 from one of them.
    avatar->SetDestination(Vec3f(10, 0, 6));
    second->SetDestination(Vec3f(-6, 0, 10));
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    for (PetPlayer* who : {avatar, second.GetPtr()}) {
        const FootprintTrail& trail = who->GetTrail();
        // Stops the test before the index below could become -1.
        ASSERT_GT(trail.GetNextIndex(), 0);
        const Orientation& last = trail.GetPrint(trail.GetNextIndex() - 1).GetPlace();
        EXPECT_LT(std::hypot(last.GetX() - who->GetOrientation()->GetX(), last.GetZ() - who->GetOrientation()->GetZ()),
                  0.5f);
    }
}

// Loads no zoo of its own: the test makes a fresh level for each entry that loads.
class AvatarEntryTest : public ZooTest
{
};

TEST_F(AvatarEntryTest, EachNameMakesAnAvatarInTurnAndTheEntrySavesAsRead)
{
    struct EntryCase
    {
        std::string entry;
        bool loaded;
        std::string message;
        int avatars;
    };
    // An entry is a count and then that many names. The last case promises two and gives one,
    // which fails the whole load; a count of 0 is valid and makes nobody.
    const EntryCase cases[] = {
        {"2\nplayer\nplayer\n", true, "", 2},
        {"0\n", true, "", 0},
        {"", false, "Expected number of characters.", 0},
        {"2\nplayer\n", false, "Expected character name.", 0},
    };
    for (const EntryCase& c : cases) {
        LevelWorkerAddPetPlayer worker;
        std::vector<std::string> lines;
        bool loaded = false;
        lines = Messages(ConsoleLines([&] {
            File file(false, File::IMPL_MEM);
            file.GetMemImpl()->SetBuffer(c.entry);
            // A failed ASSERT leaves just the lambda, not the test. `loaded` then stays false, and
            // the comparison below reports it.
            ASSERT_TRUE(file.OpenRead("entry.txt"));
            loaded = worker.Load(&file);
        }));
        EXPECT_EQ(loaded, c.loaded) << c.entry;
        if (!c.message.empty()) {
            EXPECT_THAT(lines, testing::Contains(testing::HasSubstr(c.message))) << c.entry;
        }
        if (!loaded) {
            continue;
        }
        File out(false, File::IMPL_MEM);
        ASSERT_TRUE(out.OpenWrite("entry.txt", 0, false, true, true));
        EXPECT_TRUE(worker.Save(&out));
        // Compared character for character, so the saved entry may not gain a heading or a
        // comment.
        EXPECT_EQ(out.GetMemImpl()->GetBuffer(), c.entry);

        // Empties the engine first, because the avatars are looked up by the ids 1, 2 and so on.
        Engine::Instance()->ClearGameObjects();
        const RCPtr<Level> zoo = new Level;
        zoo->SetCurrentRoom(0);
        EXPECT_TRUE(worker.AddToLevel(zoo.GetPtr(), nullptr));
        for (int i = 0; i < c.avatars; ++i) {
            const RCPtr<PetPlayer> made = Engine::Instance()->GetGameObjectAs<PetPlayer>(i + 1);
            ASSERT_TRUE(made) << i;
            // The index shifts each avatar by 2 along x and z, so two don't start in one spot: the
            // first is at (0, 13, 0), the second at (2, 13, 2).
            EXPECT_EQ(made->GetPosition(), Vec3f(2.0f * i, 13.0f, 2.0f * i));
        }
        EXPECT_FALSE(Engine::Instance()->GetGameObject(c.avatars + 1));
    }
}

} // namespace
