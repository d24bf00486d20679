// Carriable items: the carry sequence between item, avatar and action menu, the near object,
// the commands and the action button, items that leave while kept, and the bodies of the
// takeable classes in level files.
#include "support/HudTesting.h"
#include "support/ZooFixture.h"
#include "support/HudTesting.h"

#include "support/BodyFiles.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/maths/Orientation.h"
#include "game/play/RoadAction.h"
#include "gui/elements/GuiCommandHistory.h"
#include "gui/menus/GuiSendable.h"
#include "gui/elements/GuiTextButton.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/view/HudMenu.h"
#include "zoo/items/PetBlock.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/PetTakeableComp.h"
#include "zoo/items/PetTakeableMesh.h"
#include "zoo/view/TutorialBox.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// A takeable of its own kind whose shape is the crate.
class Item : public PetTakeableMesh
{
public:
    // Gives the item walls and height polygons of its own. Without a shape, the tests could not
    // tell that being carried empties its collision volume.
    Item() { SetCollisionSolid(LoadSolidComponent("crate.comp")); }
    // A kind apart from "crate.comp", so a test can activate or shut out these items by a name of
    // their own.
    const char* GetTypeName() const override { return "item"; }
};

// Both lists must be empty: a volume with no walls can still have ground to stand on.
bool IsEmpty(const CollisionVolume& volume) { return volume.GetWalls().empty() && volume.GetHeightPolys().empty(); }

// True if the button at the index is visible, holds a command of the given class, and that command
// names the same button as its own. A missing button or another class of command gives false. The
// menu must have an item at the index, as it is used without a check.
template <class Command>
bool ButtonRuns(const int index)
{
    const HudMenu* menu = HudMenu::Instance();
    const GuiTextButton* button = menu->GetButton(index);
    const auto* command = button ? dynamic_cast<Command*>(button->GetCommand().GetPtr()) : nullptr;
    return menu->GetItem(index)->IsVisible() && command && command->GetHudButton() == index;
}

// Two crates on the floor, well apart: 100 at (3, 0, 0) and 101 at (-3, 0, 4). Both kinds that the
// tests offer to the avatar are activated, since others are refused as near objects.
class TakeableTest : public ZooTest
{
protected:
    void SetUp() override
    {
        ZooTest::SetUp();
        LoadZoo(BlockEntry(100, 3, 0, 0) + BlockEntry(101, -3, 0, 4));
        SetTypeActivated("crate.comp");
        SetTypeActivated("item");
        block = Engine::Instance()->GetGameObjectAs<PetBlock>(100);
        other = Engine::Instance()->GetGameObjectAs<PetBlock>(101);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // blocks without checking them.
        ASSERT_TRUE(block);
        ASSERT_TRUE(other);
        // Both settle on the floor.
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
    }

    // Counted references, so a block outlives its removal from the level and the engine until
    // these are let go. The test that erases items sets them to null for that reason.
    RCPtr<PetBlock> block;
    RCPtr<PetBlock> other;
};

TEST_F(TakeableTest, APickedUpItemIsCarriedInTheAvatarsHandsAndDroppedItFallsLiesAndCounts)
{
    PetPlayer* avatar = Avatar();
    const RCPtr<Item> item = new Item;
    AddToRoom(item, 200, 1, 0, 0);
    item->RecalcCollisionVolume();
    // Shows that there is a shape to lose; otherwise the empty volume after the pick-up would
    // prove nothing.
    ASSERT_FALSE(IsEmpty(*item->GetOwnCollisionVolume()));
    for (const RCPtr<PetBlock>& b : {block, other}) {
        // Brings both blocks up to date, so the dirty flags seen after TakeBy are its doing: what
        // lies around must be gathered again once the item is no longer there to bump into.
        b->RecalcCollisionVolume();
        ASSERT_FALSE(b->IsCollisionDirty());
    }

    EXPECT_TRUE(item->TakeBy(avatar));
    EXPECT_EQ(item->GetState(), PetTakeable::STATE_CARRIED);
    EXPECT_EQ(item->GetCarrier(), avatar);
    EXPECT_EQ(avatar->GetCarried(), item.GetPtr());
    EXPECT_TRUE(IsEmpty(*item->GetOwnCollisionVolume()));
    EXPECT_TRUE(item->IsDrawLast());
    EXPECT_EQ(item->GetPickUpCount(), 1);
    EXPECT_TRUE(block->IsCollisionDirty());
    EXPECT_TRUE(other->IsCollisionDirty());
    EXPECT_THAT(ShownHudLabels(), testing::ElementsAre("drop"));
    EXPECT_TRUE(ButtonRuns<PetTakeable::DropCommand>(0));

    // In its hands: turned as it is, level with its body, within an arm's length of its middle.
    avatar->SetOrientation(Orientation(4, 1, -2, 0, 30, 0));
    item->Update();
    // A copy, not a pointer, so it can still be compared after the drop.
    const Orientation held = *item->GetOrientation();
    EXPECT_EQ(held.GetYRot(), 30.0f);
    EXPECT_GE(held.GetY(), 1.0f) << "not under its feet";
    EXPECT_LT(held.GetY(), 2.6f) << "not over its head";
    // Measured on the ground from the avatar's middle at (4, -2). The item must be more than 0.4
    // and less than 1 away from it.
    EXPECT_GT(std::hypot(held.GetX() - 4.0f, held.GetZ() + 2.0f), 0.4f) << "out of its body";
    EXPECT_LT(std::hypot(held.GetX() - 4.0f, held.GetZ() + 2.0f), 1.0f);
    // A second update, to show that following the avatar doesn't bring the item's shape back while
    // it is in the hands.
    item->Update();
    EXPECT_TRUE(IsEmpty(*item->GetOwnCollisionVolume()));

    // Let go where it was held, in the open.
    avatar->DropCarried();
    // Unlike a block, this item is not moved to the grid: the drop leaves place and turn just as
    // they were.
    EXPECT_EQ(*item->GetOrientation(), held);
    EXPECT_EQ(item->GetState(), PetTakeable::STATE_DROPPED);
    EXPECT_TRUE(item->IsFalling());
    // The fall starts at a speed of 1 downward and not from rest, with the fall time at 0.
    EXPECT_FLOAT_EQ(item->GetVerticalSpeed(), -1.0f);
    EXPECT_EQ(item->GetFallTime(), 0.0f);
    EXPECT_EQ(item->GetCarrier(), nullptr);
    EXPECT_FALSE(item->IsDrawLast());
    EXPECT_EQ(item->GetDropCount(), 1);
    EXPECT_EQ(avatar->GetCarried(), nullptr);
    EXPECT_TRUE(ShownHudLabels().empty());
}

TEST_F(TakeableTest, ADroppedBlockHopsFallsToTheFloorAndLiesAgainAfterTwoSeconds)
{
    PetPlayer* avatar = Avatar();
    avatar->SetOrientation(Orientation(3, 0, 0, 0, 0, 0));
    block->TakeBy(avatar);
    Frame();
    // Held at its side, under its head, not on the floor.
    EXPECT_GT(block->GetOrientation()->GetY(), 0.2f);
    EXPECT_LT(block->GetOrientation()->GetY(), 1.6f);
    block->Drop();
    // The drop lifts the avatar onto where the block goes.
    EXPECT_FLOAT_EQ(avatar->GetOrientation()->GetY(), 1.0f);
    EXPECT_TRUE(block->IsFalling());
    // Limited to 30 frames, so a block that doesn't land fails the check below and doesn't hang
    // the test.
    for (int i = 0; i < 30 && block->IsFalling(); ++i) {
        Frame();
    }
    EXPECT_FALSE(block->IsFalling());
    EXPECT_EQ(block->GetOrientation()->GetY(), 0.0f);
    // Landing does not end the just-dropped state. The next test but one steps through the time
    // that does.
    EXPECT_EQ(block->GetState(), PetTakeable::STATE_DROPPED);
}

// An avatar coming down onto a crate lands on its top and stands there, at its middle as near
// its edges: its sphere sits well above its feet, yet the crate's top is gathered.
TEST_F(TakeableTest, AnAvatarComingDownOntoACrateLandsOnItsTopAndStays)
{
    PetPlayer* avatar = Avatar();
    // The crate's middle is at x 3, z 0 and its top at 1. The edge case stands 0.45 off the middle
    // along x, the corner case 0.45 off along both axes.
    const struct {
        const char* where;
        float x, z;
    } cases[] = {{"middle", 3.0f, 0.0f}, {"by an edge", 2.55f, 0.0f}, {"by a corner", 3.45f, 0.45f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Starts 0.4 above the top in each case and is set falling by hand, so a case doesn't
        // depend on how the last one ended.
        avatar->SetOrientation(Orientation(c.x, 1.4f, c.z, 0, 0, 0));
        avatar->SetFalling(true);
        for (int i = 0; i < 45 && avatar->IsFalling(); ++i) {
            Frame();
        }
        EXPECT_FALSE(avatar->IsFalling());
        int fell = 0;
        for (int i = 0; i < 30; ++i) {
            Frame();
            // The whole condition before the question mark decides: a frame counts if the avatar
            // falls or if its height is not exactly 1. A slow sink to 0.98 without falling would
            // be caught too.
            fell += avatar->IsFalling() || avatar->GetOrientation()->GetY() != 1.0f ? 1 : 0;
        }
        EXPECT_EQ(fell, 0) << "frames off the top";
        EXPECT_FLOAT_EQ(avatar->GetOrientation()->GetY(), 1.0f);
    }
}

TEST_F(TakeableTest, AJustDroppedItemKeepsItsStateForTwoSecondsExactly)
{
    // The steps below last up to a whole second, far longer than a frame of play.
    AllowLongFrames();
    struct TimerCase
    {
        std::vector<double> frames;
        int state;
    };
    // The limit is strict: after 1.5 and after exactly 2 seconds the item is still just dropped,
    // and after 2.001 it lies. The steps of 1 add up without rounding, so the middle case really
    // hits the limit.
    const TimerCase cases[] = {
        {{1.0, 0.5}, PetTakeable::STATE_DROPPED},
        {{1.0, 1.0}, PetTakeable::STATE_DROPPED},
        {{1.0, 1.0, 0.001}, PetTakeable::STATE_LYING},
    };
    int id = 200;
    for (const TimerCase& c : cases) {
        const RCPtr<Item> item = new Item;
        // The items of earlier cases stay in the room, so each new one gets the next id.
        AddToRoom(item, id++, 1, 0, 0);
        item->SetState(PetTakeable::STATE_DROPPED);
        for (const double dt : c.frames) {
            Step(dt);
            // Called directly after the clock is moved, so the timer is tested without the rest of
            // a frame.
            item->UpdateCarried();
        }
        EXPECT_EQ(item->GetState(), c.state) << testing::PrintToString(c.frames);
    }
}

TEST_F(TakeableTest, ActingOnWhatIsCarriedInTheAirKeepsItAndOnTheGroundDropsIt)
{
    PetPlayer* avatar = Avatar();
    block->TakeBy(avatar);
    avatar->SetFalling(true);
    // True in the air as well as on the ground, so the result does not tell whether the item was
    // dropped. The state and the avatar's hands do.
    EXPECT_TRUE(block->ActOnCarried());
    EXPECT_EQ(block->GetState(), PetTakeable::STATE_CARRIED);
    EXPECT_EQ(avatar->GetCarried(), block.GetPtr());
    avatar->SetFalling(false);
    EXPECT_TRUE(block->ActOnCarried());
    EXPECT_EQ(block->GetState(), PetTakeable::STATE_DROPPED);
    EXPECT_EQ(avatar->GetCarried(), nullptr);
}

TEST_F(TakeableTest, ACarriedItemWithoutACarrierFollowsNobody)
{
    const RCPtr<Item> item = new Item;
    AddToRoom(item, 200, 1, 0, 0);
    // Sets the state alone, without TakeBy, so there is no carrier to follow. The avatar is then
    // moved to (5, 0, 5), where a wrong follow would show.
    item->SetState(PetTakeable::STATE_CARRIED);
    Avatar()->SetOrientation(Orientation(5, 0, 5, 0, 0, 0));
    item->UpdateCarried();
    EXPECT_EQ(*item->GetOrientation(), Orientation(1, 0, 0, 0, 0, 0));
    // Carried by an avatar that is then erased.
    block->TakeBy(Avatar());
    const Orientation held = *block->GetOrientation();
    // The avatar has id 1. The block must find its carrier gone and stay at the place copied just
    // before.
    Engine::Instance()->EraseGameObject(1);
    EXPECT_EQ(block->GetCarrier(), nullptr);
    block->UpdateCarried();
    EXPECT_EQ(*block->GetOrientation(), held);
}

TEST_F(TakeableTest, TheNearObjectIsTheFirstClosestItemOfAnActivatedKind)
{
    // What the player's last click aimed the walk at.
    enum Aim { NOTHING, CURRENT, OFFERED };
    struct NearCase
    {
        const char* what;
        // Distances of the near object the avatar already has (-1: none) and of the new item.
        float current;
        float offered;
        bool activated;
        // Whether the avatar is on its way somewhere when the item meets it.
        bool walking;
        Aim aim;
        bool taken;
    };
    // Three rules decide. The kind must be activated. Without an aim, a new item must be strictly
    // closer, so 2 against 2 keeps the old one and 1.5 against 2 replaces it. An item that was
    // clicked on beats distance both ways: it isn't given up for a closer one, and it is taken
    // though farther.
    const NearCase cases[] = {
        {"first item", -1, 2, true, false, NOTHING, true},
        {"inactive kind", -1, 2, false, false, NOTHING, false},
        {"equal distance", 2, 2, true, true, NOTHING, false},
        {"farther", 2, 3, true, true, NOTHING, false},
        {"strictly closer", 2, 1.5f, true, true, NOTHING, true},
        {"strictly closer, coming to the avatar where it stands", 2, 1.5f, true, false, NOTHING, true},
        // A pet that wanders up to the avatar standing at the crate it was sent to must not swap
        // the crate's menu for its own under the player's pointer; nor one that the walk up to
        // the crate brushes past: the crate clicked on takes the menu from it, though it stands
        // nearer.
        {"strictly closer, coming to the avatar at the near object clicked on", 2, 1.5f, true, false, CURRENT, false},
        {"strictly closer, on the way to the near object clicked on", 2, 1.5f, true, true, CURRENT, false},
        {"farther, but clicked on", 2, 3, true, true, OFFERED, true},
        {"farther, clicked on and reached", 2, 3, true, false, OFFERED, true},
    };
    PetPlayer* avatar = Avatar();
    for (const NearCase& c : cases) {
        avatar->SetNearObject(nullptr);
        avatar->SetOrientation(Orientation(0, 0, 0, 0, 0, 0));
        RCPtr<Item> current;
        if (c.current >= 0) {
            current = new Item;
            // The old item lies along x and the new one along z, with the avatar at the origin, so
            // the numbers in the table are the distances and the two don't overlap.
            AddToRoom(current, 200, c.current, 0, 0);
        }
        const RCPtr<Item> offered = new Item;
        AddToRoom(offered, 201, 0, 0, c.offered);
        const RCPtr<Item> aimed = c.aim == CURRENT ? current : c.aim == OFFERED ? offered : RCPtr<Item>();
        // Comes before the old near object is set. The point lies away from both items, so the
        // object passed with the click is what tells the cases apart.
        avatar->OnMouseClick(Vec3f(0, 0, -8), aimed.GetPtr());
        if (!c.walking) {
            // Ends the walk but not the aim: the standing case with CURRENT still refuses the
            // closer item, while the same distances with NOTHING take it.
            avatar->StandStill();
        }
        if (current) {
            avatar->SetNearObject(current.GetPtr());
            ASSERT_EQ(avatar->GetNearObject(), current.GetPtr()) << c.what;
        }
        // Removes the old item's menu, so labels found below can come from the new offer alone.
        HudMenu::Instance()->Clear();
        if (!c.activated) {
            ClearActivatedTypes();
        }
        avatar->SetNearObject(offered.GetPtr());
        EXPECT_EQ(avatar->GetNearObject() == offered.GetPtr(), c.taken) << c.what;
        EXPECT_EQ(ShownHudLabels(), c.taken ? std::vector<std::string>{"pick up nice item"} : std::vector<std::string>{})
            << c.what;
        if (c.taken) {
            EXPECT_TRUE(ButtonRuns<PetTakeable::ActionCommand>(0)) << c.what;
        }
        // Undoes the clearing for the case of an inactive kind. That cleared the crates' kind too,
        // but this loop offers no crates.
        SetTypeActivated("item");
        for (const RCPtr<Item>& item : {current, offered}) {
            if (item) {
                // Both the level and the engine must let go of the items, as the next case uses
                // the ids 200 and 201 again. There is no old item when its distance was -1.
                level->RemoveGameObject(item->GetId());
                Engine::Instance()->EraseGameObject(item->GetId());
            }
        }
    }
}

TEST_F(TakeableTest, TouchingTheSameItemAgainChangesNothingAndNullForgetsAndHidesTheMenu)
{
    PetPlayer* avatar = Avatar();
    avatar->SetNearObject(block.GetPtr());
    // The menu is cleared by hand so that showing it again would be seen: touching the item that
    // is already near must leave it empty.
    HudMenu::Instance()->Clear();
    block->OnPlayerCollision(avatar);
    EXPECT_EQ(avatar->GetNearObject(), block.GetPtr());
    EXPECT_TRUE(ShownHudLabels().empty());
    // Puts the menu back, or the empty labels after the null would prove nothing.
    block->ShowMenu();
    avatar->SetNearObject(nullptr);
    EXPECT_EQ(avatar->GetNearObject(), nullptr);
    EXPECT_TRUE(ShownHudLabels().empty());
}

TEST_F(TakeableTest, AnAvatarCarryingSomethingAndACarriedItemTakeNoTouch)
{
    PetPlayer* avatar = Avatar();
    block->TakeBy(avatar);
    other->OnPlayerCollision(avatar);
    EXPECT_EQ(avatar->GetNearObject(), nullptr);
    avatar->DropCarried();
    // The avatar's hands are empty by now, so this refusal comes from the state of the item
    // itself.
    block->SetState(PetTakeable::STATE_CARRIED);
    block->OnPlayerCollision(avatar);
    EXPECT_EQ(avatar->GetNearObject(), nullptr);
}

TEST_F(TakeableTest, ItemsRemovedOrBeingEatenAreRefusedAndForgotten)
{
    for (const int gone : {PetTakeable::STATE_REMOVED, PetTakeable::STATE_DYING}) {
        PetPlayer* avatar = Avatar();
        avatar->SetNearObject(block.GetPtr());
        // The item goes while it is the near object. The action must neither take it nor overwrite
        // its state, and the next update forgets it and hides its menu.
        block->SetState(gone);
        avatar->DoAction();
        EXPECT_EQ(avatar->GetCarried(), nullptr) << gone;
        EXPECT_EQ(block->GetState(), gone) << gone;
        avatar->Update();
        EXPECT_EQ(avatar->GetNearObject(), nullptr) << gone;
        EXPECT_TRUE(ShownHudLabels().empty()) << gone;
        avatar->SetNearObject(block.GetPtr());
        EXPECT_EQ(avatar->GetNearObject(), nullptr) << gone;

        // Back to lying so that it can be picked up; the second half lets the same item go while
        // in the hands.
        block->SetState(PetTakeable::STATE_LYING);
        block->TakeBy(avatar);
        block->SetState(gone);
        avatar->DoAction();
        // The count shows that the action didn't drop it. The update that follows empties the
        // hands without a drop.
        EXPECT_EQ(block->GetDropCount(), 0) << gone;
        avatar->Update();
        EXPECT_EQ(avatar->GetCarried(), nullptr) << gone;
        EXPECT_EQ(block->GetCarrier(), nullptr) << gone;
        EXPECT_FALSE(block->IsDrawLast()) << gone;
        // TakeBy may return either value here. What counts is that the avatar doesn't end up
        // holding the item.
        EXPECT_FALSE(block->TakeBy(avatar) && avatar->GetCarried()) << gone;
        EXPECT_EQ(block->GetState(), gone) << gone;
        // The next state in the loop starts with the same block, so it must be lying again.
        block->SetState(PetTakeable::STATE_LYING);
    }
}

TEST_F(TakeableTest, ItemsErasedWhileNearOrCarriedAndAZooResetLeaveNothingBehind)
{
    PetPlayer* avatar = Avatar();
    avatar->SetNearObject(other.GetPtr());
    block->TakeBy(avatar);
    level->RemoveGameObject(100);
    level->RemoveGameObject(101);
    Engine::Instance()->EraseGameObject(100);
    Engine::Instance()->EraseGameObject(101);
    // With level and engine done, these are the last references the test holds. The avatar must
    // report null for both items afterwards.
    block = nullptr;
    other = nullptr;
    EXPECT_EQ(avatar->GetCarried(), nullptr);
    EXPECT_EQ(avatar->GetNearObject(), nullptr);
    // Acting, dropping and a whole frame with both items gone must pass without harm.
    avatar->DoAction();
    avatar->DropCarried();
    Frame();

    const RCPtr<Item> item = new Item;
    AddToRoom(item, 200, 1, 0, 0);
    item->TakeBy(Avatar());
    // Keeps the avatar alive through the clearing, so that its update can be run with neither a
    // level nor an engine entry left. The item is held by the test in the same way.
    const RCPtr<PetPlayer> kept = Avatar();
    Engine::Instance()->ClearGameObjects();
    level = nullptr;
    LevelServer::Instance()->ClearCache();
    kept->Update();
    item->Update();
    EXPECT_EQ(kept->GetCarried(), nullptr);
    EXPECT_EQ(item->GetCarrier(), nullptr);
}

TEST_F(TakeableTest, TheMenuCommandsTakeAndDropForPlayerZeroAndTheHistoryKeepsNeither)
{
    PetPlayer* avatar = Avatar();
    avatar->SetNearObject(block.GetPtr());
    GuiCommandHistory* history = GuiCommandHistory::Instance();
    const size_t before = history->GetCommands().size();
    const RCPtr<PetCommand> take = new PetTakeable::ActionCommand;
    // The commands name no avatar: run through the history, they act on the one the test fetched,
    // as its hands show after each.
    history->Do(RCPtr<GuiCommand>(take.GetPtr()));
    EXPECT_EQ(avatar->GetCarried(), block.GetPtr());
    EXPECT_THAT(ShownHudLabels(), testing::ElementsAre("drop"));
    const RCPtr<PetCommand> drop = new PetTakeable::DropCommand;
    history->Do(RCPtr<GuiCommand>(drop.GetPtr()));
    EXPECT_EQ(avatar->GetCarried(), nullptr);
    EXPECT_EQ(avatar->GetNearObject(), nullptr);
    EXPECT_TRUE(ShownHudLabels().empty());
    // Both commands ran through the history, yet it is no longer than before. They return false
    // from Do, as the lines below show, even with nothing to take or drop.
    EXPECT_EQ(history->GetCommands().size(), before);
    EXPECT_FALSE(take->Do());
    EXPECT_FALSE(drop->Do());
}

TEST_F(TakeableTest, TheActionButtonClosesAShowingHintElseTakesThenDrops)
{
    PetPlayer* avatar = Avatar();
    const RCPtr<RoadAction> action = new RoadAction;
    action->SetPlayer(RCPtr<CharacterGameObject>(avatar));
    avatar->SetNearObject(block.GetPtr());
    // A hint typed out whole, as over the frames of play: the next press closes it.
    const auto showHint = [this] {
        TutorialBox* box = TutorialBox::Instance();
        box->AddText("Mind the step!");
        for (int i = 0; i < 20; ++i) {
            Step(0.03333);
            box->Update();
        }
    };
    showHint();
    // A press that closes a hint is used up by it: nothing is taken here, and further down nothing
    // is dropped. The press after it does the real work each time.
    action->Do();
    EXPECT_FALSE(TutorialBox::Instance()->IsVisible());
    EXPECT_EQ(avatar->GetCarried(), nullptr);
    action->Do();
    EXPECT_EQ(avatar->GetCarried(), block.GetPtr());
    showHint();
    action->Do();
    EXPECT_EQ(avatar->GetCarried(), block.GetPtr());
    action->Do();
    EXPECT_EQ(avatar->GetCarried(), nullptr);
    EXPECT_EQ(block->GetState(), PetTakeable::STATE_DROPPED);
}

TEST_F(TakeableTest, ABlockPutDownLandsOnTheGridAndLiftsTheAvatarByItsHeight)
{
    PetPlayer* avatar = Avatar();
    // Off the grid in place and turn. The block must land at the avatar's place rounded to whole
    // units, 3.4 to 3 and -2.6 to -3, with its turn at the nearest quarter, 130 to 90.
    avatar->SetOrientation(Orientation(3.4f, 0, -2.6f, 0, 130, 0));
    block->TakeBy(avatar);
    Frame();
    avatar->DoAction();
    const Orientation* at = block->GetOrientation();
    EXPECT_FLOAT_EQ(at->GetX(), 3.0f);
    EXPECT_FLOAT_EQ(at->GetZ(), -3.0f);
    EXPECT_FLOAT_EQ(at->GetYRot(), 90.0f);
    // Up from 0 by the crate's height of 1, so the avatar isn't left inside the block put down
    // where it stands.
    EXPECT_FLOAT_EQ(avatar->GetOrientation()->GetY(), 1.0f);
}

TEST_F(TakeableTest, ABlockBelowTheFloorIsPutOnItAndJustDroppedAtOnce)
{
    block->SetOrientation(Orientation(3, -0.4f, 0, 0, 0, 0));
    // Set to lying on purpose: landing must change it to just dropped, all within the one frame
    // below.
    block->SetState(PetTakeable::STATE_LYING);
    block->SetFalling(true);
    Frame();
    EXPECT_EQ(block->GetOrientation()->GetY(), 0.0f);
    EXPECT_FALSE(block->IsFalling());
    EXPECT_EQ(block->GetState(), PetTakeable::STATE_DROPPED);
}

TEST_F(TakeableTest, EnteringARoomKeepsAnItemWhereItLies)
{
    block->SetOrientation(Orientation(7, 0, 2, 0, 90, 0));
    block->OnEnterRoom();
    EXPECT_EQ(*block->GetOrientation(), Orientation(7, 0, 2, 0, 90, 0));
    // Its surroundings were gathered at once: it falls onto whatever now lies under it.
    EXPECT_FALSE(block->IsCollisionDirty());
    EXPECT_TRUE(block->IsFalling());
    EXPECT_EQ(block->GetDropTimer(), 0.0f);
}

TEST_F(TakeableTest, ABlockIsOfItsSolidsKindDrawnInTheSecondPassAndSizedByItsSolid)
{
    EXPECT_STREQ(block->GetTypeName(), "pet-block");
    // Two names with two uses: the class name is what the factory makes a block from, while the
    // kind, taken from the solid, is what gets activated.
    EXPECT_EQ(block->GetTypeNameString(), "crate.comp");
    EXPECT_TRUE(block->IsSecondPass());
    EXPECT_FALSE(block->IsDrawLast());
    ASSERT_NE(block->GetBoundingSphere(), nullptr);
    const float radius = block->GetBoundingSphere()->GetRadius();
    EXPECT_GT(radius, 0.5f);
    // The reach, and on the next line the shadow, follow the bounding sphere of the solid, so a
    // block with another solid gets other sizes.
    EXPECT_FLOAT_EQ(block->GetSphereRadius(), radius);
    EXPECT_FLOAT_EQ(block->GetShadowSize(), radius);
    EXPECT_FLOAT_EQ(block->GetOwnHeight(), 1.0f);
    const RCPtr<GameObject> made = SingleGameObjectFactory::Instance()->Create("pet-block");
    EXPECT_NE(dynamic_cast<PetBlock*>(made.GetPtr()), nullptr);
}

class TakeableBodyTest : public ZooTest
{
protected:
    // Loads the body into the object from memory; the console lines it wrote.
    template <class Object>
    std::vector<std::string> LoadBody(Object& object, const std::string& body, bool* loaded)
    {
        // The free function must be named with its namespace, because this method has the same
        // name and hides it. The result goes out through the pointer, as the return value is taken
        // by the console lines.
        return Messages(ConsoleLines([&] { *loaded = TovuTest::LoadBody(object, body); }));
    }
};

TEST_F(TakeableBodyTest, BodiesLoadOrReportWhatIsMissing)
{
    // Place x, y, z and then three turns, one to a line: the block stands at (1, 2, 3), turned by
    // 90 about the upright axis.
    const std::string place = "1\n2\n3\n0\n90\n0\n";
    struct BodyCase
    {
        const char* what;
        std::string body;
        bool loaded;
        bool refused;
        std::vector<std::string> messages;
    };
    // Loaded and refused are different answers. A body cut short fails to load, as the lines that
    // follow couldn't be read in step. A name that gives no solid was still read whole, so loading
    // succeeds and the block is marked as refused.
    const BodyCase cases[] = {
        {"whole", place + "// Solid name\ncrate.comp\n", true, false, {}},
        {"short orientation", "1\n2\n", false, false, {"Failed to load PetTakeable OR"}},
        {"no solid name", place, false, false, {"Expected solid name", "Bad solid - failed to load: "}},
        {"missing solid", place + "nope.comp\n", true, true, {"Bad solid - failed to load: nope.comp"}},
        {"a name outside the data", place + "../crate.comp\n", true, true,
         {"Bad solid - failed to load: ../crate.comp"}},
    };
    for (const BodyCase& c : cases) {
        PetBlock block;
        bool loaded = false;
        const std::vector<std::string> messages = LoadBody(block, c.body, &loaded);
        EXPECT_EQ(loaded, c.loaded) << c.what;
        EXPECT_EQ(block.IsLoadRefused(), c.refused) << c.what;
        for (const std::string& message : c.messages) {
            EXPECT_THAT(messages, testing::Contains(testing::HasSubstr(message))) << c.what;
        }
        if (c.loaded && !c.refused) {
            EXPECT_EQ(*block.GetOrientation(), Orientation(1, 2, 3, 0, 90, 0));
            // The solid keeps a place of its own, which must match the block's or its shape would
            // be elsewhere.
            EXPECT_EQ(block.GetSolid()->GetOrientation(), Orientation(1, 2, 3, 0, 90, 0));
        }
    }
    PetTakeableComp comp;
    // Starts as true, so the false below must come from the load.
    bool loaded = true;
    EXPECT_THAT(LoadBody(comp, place, &loaded), testing::Contains(testing::HasSubstr("Expected solid name")));
    EXPECT_FALSE(loaded);
    Item mesh;
    EXPECT_THAT(LoadBody(mesh, "4\n", &loaded), testing::Contains(testing::HasSubstr("Failed to load PetTakeable OR")));
    EXPECT_FALSE(loaded);
}

TEST_F(TakeableBodyTest, SavedBodiesLoadBackToTheSamePlaceAndSolid)
{
    bool loaded = false;
    PetBlock block;
    LoadBody(block, "1.5\n0\n-2\n0\n180\n0\n// Solid name\ncrate.comp\n", &loaded);
    ASSERT_TRUE(loaded);
    PetBlock again;
    // Loads what the first block saved into a fresh one, so nothing can be left over from the
    // first load.
    LoadBody(again, SaveBody(block), &loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(*again.GetOrientation(), *block.GetOrientation());
    EXPECT_EQ(again.GetTypeNameString(), "crate.comp");

    Item mesh;
    // The place is set directly: an item of this class needs no solid name in its body, and the
    // place is all that is compared.
    mesh.SetOrientation(Orientation(4, 5, 6, 0, 45, 0));
    Item meshAgain;
    LoadBody(meshAgain, SaveBody(mesh), &loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(*meshAgain.GetOrientation(), Orientation(4, 5, 6, 0, 45, 0));
}

// A zoo file keeps an item's name after its place from version 12 on; older files have none to
// read. A name that breaks the name rules is refused with its line and the item loads unnamed.
TEST_F(TakeableBodyTest, ZooFilesFromVersionTwelveKeepAnItemsName)
{
    const std::string place = "1\n2\n3\n0\n90\n0\n";
    const std::string solid = "// Solid name\ncrate.comp\n";
    struct NameCase
    {
        const char* what;
        int version;
        std::string body;
        bool loaded;
        const char* name;
        const char* message;
    };
    // From version 12 a flag stands before the name: 1 means a name follows, 0 means none. A bad
    // name doesn't stop the load, as it takes up one line either way and the solid after it can
    // still be read. A missing flag or name does stop it.
    const NameCase cases[] = {
        {"before names", 11, place + solid, true, "", nullptr},
        {"named", 12, place + "// Name\n1\nGrey Stone\n" + solid, true, "Grey Stone", nullptr},
        {"unnamed", 12, place + "// Name\n0\n" + solid, true, "", nullptr},
        {"a sign", 12, place + "// Name\n1\nGrey-Stone\n" + solid, true, "", "Refused a name"},
        {"33 letters", 12, place + "// Name\n1\n" + std::string(33, 'g') + "\n" + solid, true, "",
         "Refused a name"},
        {"no flag", 12, place, false, "", "Expected name flag for item"},
        {"no name", 12, place + "1\n", false, "", "Expected item name"},
    };
    for (const NameCase& c : cases) {
        File file(true, File::IMPL_MEM);
        file.GetMemImpl()->SetBuffer("// File version\n" + std::to_string(c.version) + "\n" + c.body);
        PetBlock block;
        bool loaded = false;
        const std::vector<std::string> lines =
            ConsoleLines([&] { loaded = file.OpenRead("zoo.tovu2") && block.Load(file); });
        const std::vector<std::string> messages = Messages(lines);
        EXPECT_EQ(loaded, c.loaded) << c.what;
        EXPECT_EQ(block.GetName(), c.name) << c.what;
        if (c.message != nullptr) {
            EXPECT_THAT(messages, testing::Contains(testing::HasSubstr(c.message))) << c.what;
            // A refused name is the name's own line.
            if (c.loaded) {
                EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("zoo.tovu2, Line 11"))) << c.what;
            }
        } else {
            EXPECT_THAT(messages, testing::IsEmpty()) << c.what;
        }
        if (c.loaded) {
            EXPECT_EQ(*block.GetOrientation(), Orientation(1, 2, 3, 0, 90, 0)) << c.what;
            EXPECT_EQ(block.GetTypeNameString(), "crate.comp") << c.what;
        }
    }

    // Written in the new form, the name comes back; in the old form it is not written at all.
    for (const int version : {11, 12}) {
        PetBlock block;
        bool loaded = false;
        LoadBody(block, place + solid, &loaded);
        ASSERT_TRUE(loaded);
        // Named after loading, so both versions start from the same block and differ just in the
        // version they are written with.
        block.SetName("Grey Stone");
        File out(true, File::IMPL_MEM);
        ASSERT_TRUE(out.OpenWrite("zoo.tovu2", version));
        ASSERT_TRUE(block.Save(out));
        const std::string saved = out.GetMemImpl()->GetBuffer();
        // Checks the text itself: the name must be in it for 12 and absent for 11. Reading it back
        // then shows that both forms still load.
        EXPECT_EQ(saved.find("Grey Stone") != std::string::npos, version == 12) << saved;
        File in(true, File::IMPL_MEM);
        in.GetMemImpl()->SetBuffer(saved);
        PetBlock again;
        ASSERT_TRUE(in.OpenRead("zoo.tovu2") && again.Load(in)) << saved;
        EXPECT_EQ(again.GetName(), version == 12 ? "Grey Stone" : "") << saved;
    }
}

} // namespace
