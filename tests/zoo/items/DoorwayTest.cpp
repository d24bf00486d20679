// The zoo's doorways: a frame drawn after everything else, and the shop door that opens the
// shop once each time the avatar walks into it.
#include "support/EngineTesting.h"
#include "support/RoomFiles.h"
#include "support/ZooFixture.h"

#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/items/PetDoorway.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/ShopDoorway.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace Tovu;
using namespace TovuTest;

namespace
{

class DoorwayTest : public ZooTest
{
protected:
    void SetUp() override
    {
        ZooTest::SetUp();
        Engine* engine = Engine::Instance();
        engine->AddState("pet-shop", shop.GetPtr());
        engine->AddState("doorway-play", play.GetPtr());
        LoadZoo(GameObjectEntry(300, "pet-doorway", 0, "crate.comp\n// Orientation\n2\n0\n-4\n0\n90\n0\n") +
                GameObjectEntry(301, "pet-shop-door", 0, "// Sphere\n5\n0.5\n0\n1\n") +
                GameObjectEntry(302, "pet-block", 0, "5.5\n0\n0\n0\n0\n0\n// Solid name\ncrate.comp\n"));
        door = engine->GetGameObjectAs<ShopDoorway>(301);
        ASSERT_TRUE(door);
        engine->ChangeState("doorway-play", StateChange::NOW);
    }
    void TearDown() override
    {
        Engine* engine = Engine::Instance();
        engine->AddState("pet-shop", nullptr);
        engine->AddState("doorway-play", nullptr);
        ZooTest::TearDown();
    }
    // The avatar steps to (x, 0, 0) and meets the door there, as the collision pass does
    // while their spheres meet; then the door's update.
    void WalkTo(const float x)
    {
        Avatar()->SetOrientation(Orientation(x, 0, 0, 0, 0, 0));
        if (door->Intersects(Avatar())) {
            Avatar()->OnCollision(door.GetPtr());
        }
        door->Update();
    }
    // Whether the shop is on its way: the fade runs to its end, play current again after.
    bool ShopOpened()
    {
        Engine* engine = Engine::Instance();
        const bool fading = engine->IsInTransition();
        for (int i = 0; i < 200 && engine->IsInTransition(); ++i) {
            Step(0.05);
            engine->UpdateFade();
        }
        const bool opened = engine->GetCurrentState() == shop;
        engine->ChangeState("doorway-play", StateChange::NOW);
        return fading && opened;
    }

    RCPtr<RecordingState> shop = new RecordingState;
    RCPtr<RecordingState> play = new RecordingState;
    RCPtr<ShopDoorway> door;
};

TEST_F(DoorwayTest, TheDoorwayLoadsItsFrameDrawnInTheSecondPassAndSavesItBack)
{
    const RCPtr<PetDoorway> frame = Engine::Instance()->GetGameObjectAs<PetDoorway>(300);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->IsDrawLast());
    EXPECT_EQ(*frame->GetOrientation(), Orientation(2, 0, -4, 0, 90, 0));
    m_gl->Clear();
    frame->Draw();
    EXPECT_GT(m_gl->Count("DrawTriList"), 0);

    const std::string saved = (m_saveDir.Path() / "saved.lvl").string();
    ASSERT_TRUE(LevelServer::Instance()->SaveLevel(saved));
    std::ifstream in(saved);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("pet-doorway\n0\n// Solid name\ncrate.comp\n"), std::string::npos) << text;
    EXPECT_NE(text.find("pet-shop-door\n"), std::string::npos) << text;
}

TEST_F(DoorwayTest, TheShopDoorOpensTheShopOnceUntilTheAvatarHasSteppedOut)
{
    m_gl->Clear();
    door->Draw();
    EXPECT_EQ(m_gl->Count("DrawTriList"), 0) << "the door is never drawn";

    WalkTo(-3.0f);
    EXPECT_FALSE(ShopOpened()) << "away from the door";
    WalkTo(4.5f);
    EXPECT_TRUE(ShopOpened());
    EXPECT_TRUE(door->IsEntered());
    // Back from the shop, still on the door.
    WalkTo(4.8f);
    EXPECT_FALSE(ShopOpened());
    WalkTo(5.2f);
    EXPECT_FALSE(ShopOpened());
    WalkTo(8.0f);
    EXPECT_FALSE(door->IsEntered());
    WalkTo(5.0f);
    EXPECT_TRUE(ShopOpened());
}

// The door's sphere (radius 1 round x 5) reaches out in front of the doorway: an avatar that
// stops in front of it, its own sphere meeting the door's, stays where it is; only its feet in
// the doorway open the shop.
TEST_F(DoorwayTest, AnAvatarStoppedInFrontOfTheDoorStaysOutAndOneInTheDoorwayEnters)
{
    // Where, coming up to the door, the avatar's sphere (which rides above its feet) first
    // meets the door's.
    float meets = 4.0f - Avatar()->GetBoundingSphere()->GetRadius();
    for (Avatar()->SetOrientation(Orientation(meets, 0, 0, 0, 0, 0)); !door->Intersects(Avatar()) && meets < 4.0f;) {
        meets += 0.01f;
        Avatar()->SetOrientation(Orientation(meets, 0, 0, 0, 0, 0));
    }
    struct Case
    {
        const char* name;
        float x;
        bool opens;
    };
    const Case cases[] = {
        {"its sphere just meeting the door's", meets + 0.01f, false},
        {"its sphere half way in", 0.5f * (meets + 4.0f), false},
        {"its feet on the doorway's edge", 4.05f, true},
        {"its feet in the doorway", 4.6f, true},
        {"its feet in the doorway's middle", 5.0f, true},
    };
    for (const Case& c : cases) {
        WalkTo(-3.0f);
        ASSERT_FALSE(door->IsEntered()) << c.name;
        Avatar()->SetOrientation(Orientation(c.x, 0, 0, 0, 0, 0));
        ASSERT_TRUE(door->Intersects(Avatar())) << c.name << ": the spheres meet";
        WalkTo(c.x);
        EXPECT_EQ(ShopOpened(), c.opens) << c.name;
    }
}

TEST_F(DoorwayTest, WhileAHintShowsTheDoorStaysShutAndOpensAtTheNextTouchOnceItIsClosed)
{
    TutorialBox::Instance()->AddText("A hint about the shop.");
    ASSERT_TRUE(TutorialBox::Instance()->IsVisible());
    WalkTo(5.0f);
    EXPECT_FALSE(ShopOpened());
    EXPECT_FALSE(door->IsEntered());
    TutorialBox::Instance()->Clear();
    WalkTo(5.1f);
    EXPECT_TRUE(ShopOpened());
}

TEST_F(DoorwayTest, ADoorTouchedWhileAFadeRunsOpensTheShopAtTheNextTouchOnceTheFadeIsOver)
{
    // The engine refuses a change while another fade runs: the door must not count the avatar
    // as entered, or the player would have to step out and back in.
    Engine* engine = Engine::Instance();
    const RCPtr<RecordingState> elsewhere = new RecordingState;
    engine->AddState("doorway-elsewhere", elsewhere.GetPtr());
    engine->ChangeState("doorway-elsewhere", StateChange::FADE_OUT);
    ASSERT_TRUE(engine->IsInTransition());
    WalkTo(5.0f);
    EXPECT_FALSE(door->IsEntered());
    for (int i = 0; i < 200 && engine->IsInTransition(); ++i) {
        Step(0.05);
        engine->UpdateFade();
    }
    ASSERT_EQ(engine->GetCurrentState(), elsewhere);
    engine->ChangeState("doorway-play", StateChange::NOW);
    WalkTo(5.0f);
    EXPECT_TRUE(ShopOpened()) << "the avatar still on the door";
    engine->AddState("doorway-elsewhere", nullptr);
}

// A click that sends the avatar walking into the door: on the ground there it opens the shop;
// on an item lying in the door the avatar is after the item, and the door opens only once the
// avatar has stepped out and walked in again.
TEST_F(DoorwayTest, AnAvatarWalkingUpToAnItemInTheDoorReachesTheItemNotTheShop)
{
    struct Case
    {
        const char* name;
        bool onTheItem;
        bool opens;
    };
    const Case cases[] = {
        {"the ground in the door", false, true},
        {"an item in the door", true, false},
    };
    const RCPtr<GameObject> item = Engine::Instance()->GetGameObjectAs<GameObject>(302);
    ASSERT_TRUE(item);
    for (const Case& c : cases) {
        WalkTo(-3.0f);
        Avatar()->OnMouseClick(Vec3f(5.5f, 0.0f, 0.0f), c.onTheItem ? item.GetPtr() : nullptr);
        ASSERT_TRUE(Avatar()->IsWalking()) << c.name;
        WalkTo(4.5f);
        EXPECT_EQ(ShopOpened(), c.opens) << c.name;
        Avatar()->StandStill();
        WalkTo(8.0f);
        WalkTo(5.0f);
        EXPECT_TRUE(ShopOpened()) << c.name << ": stepped out and back in";
    }
}

TEST_F(DoorwayTest, AnAvatarGoneFromTheZooIsForgotten)
{
    WalkTo(5.0f);
    ASSERT_TRUE(ShopOpened());
    Engine::Instance()->ClearGameObjects();
    door->Update();
    EXPECT_FALSE(door->IsEntered());
}

} // namespace
