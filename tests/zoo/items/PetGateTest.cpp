// The gate: its door swings away from the avatar, overshooting, and shuts once the avatar has
// left; locked it stays shut and says so once; each gate swings its own door.
#include "support/ZooFixture.h"

#include "core/state/GameState.h"
#include "core/messages/MessageQueue.h"
#include "game/play/EsPetMain.h"
#include "core/files/Localise.h"
#include "runtime/Engine.h"
#include "support/RoomFiles.h"
#include "support/SceneFixtures.h"
#include "world/levels/Level.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetGate.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/TutorialBox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of 1/30 s, as the game's limit on a frame's time keeps them.
constexpr double STEP = 1.0 / 30.0;

std::string GateEntry(const int id, const float x, const float z, const int locked = 0, const float turn = 0)
{
    return GameObjectEntry(id, "pet-gate", 0,
                           std::to_string(x) + "\n0\n" + std::to_string(z) + "\n0\n" + std::to_string(turn) +
                               "\n0\n// Solid name\ngate.comp\n// Lock solid name\ncrate.comp\n// Locked flag\n" +
                               std::to_string(locked) + "\n");
}

class PetGateTest : public ZooTest
{
protected:
    void SetUp() override
    {
        ZooTest::SetUp();
        // A door 1 long, 2 high (as high as the avatar's sphere) and 0.1 thin along +x from its
        // hinge, the hinge at the gate's left end.
        LeafSpec slab;
        for (LeafVertex v : UnitCube()) {
            v.x += 0.5f;
            v.y *= 2.0f;
            v.z *= 0.1f;
            slab.vertices.push_back(v);
        }
        Write("slab.leaf", LeafFile(slab, false));
        Write("gate-hinge.comp", CompFile({{"slab.leaf", {0, 0, 0, 0, 0, 0}}}));
        Write("gate.comp", CompFile({{"gate-hinge.comp", {-0.5f, 0, 0, 0, 0, 0}}}));
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        Engine::Instance()->GetGameState()->AddPlayerInfo(new PetPlayerInfo(0, "keeper", false, false));
    }
    void TearDown() override
    {
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        ZooTest::TearDown();
    }
    RCPtr<PetGate> Gate(const int id) { return Engine::Instance()->GetGameObjectAs<PetGate>(id); }
    void StandAt(const float x, const float z) { Avatar()->SetOrientation(Orientation(x, 0, z, 0, 0, 0)); }
    static float Door(const PetGate& gate) { return gate.GetDoorOrientation()->GetYRot(); }
    int Creaks() const
    {
        return static_cast<int>(std::count_if(m_sound->calls.begin(), m_sound->calls.end(), [](const std::string& call) {
            return call.find("/doorcreak.wav") != std::string::npos;
        }));
    }
};

TEST_F(PetGateTest, TheDoorSwingsAwayFromTheAvatarOvershootingThenShutsOnceTheAvatarHasLeft)
{
    struct Case
    {
        const char* side;
        float z;
        float direction;
    };
    for (const Case& c : {Case{"in front", 0.3f, 1.0f}, Case{"behind", -0.3f, -1.0f}}) {
        SCOPED_TRACE(c.side);
        LoadZoo(GateEntry(300, 0, 0));
        const RCPtr<PetGate> gate = Gate(300);
        ASSERT_TRUE(gate);
        ASSERT_NE(gate->GetDoorOrientation(), nullptr);
        EXPECT_EQ(gate->GetSwing(), PetGate::CLOSED);
        // Far past the creaks of earlier cases and tests, which the sounds' rate limiter
        // remembers (it rests a sound played four times in a row).
        Step(1.0e4);
        m_sound->calls.clear();
        StandAt(0, c.z);
        Frame(STEP);
        EXPECT_EQ(gate->GetSwing(), PetGate::OPENING);
        EXPECT_EQ(Creaks(), 1);
        // The offset from the open turn: 90 at the start, 71.2 at 0.2 s, past the open turn at
        // 0.5 s, 22.1 at 0.9 s; the swing ends after 1.2 s.
        const float open = 90.0f * c.direction;
        const std::pair<int, float> swing[] = {{6, 71.19f}, {15, -21.82f}, {27, 22.08f}};
        int frame = 0;
        for (const auto& [at, offset] : swing) {
            for (; frame < at; ++frame) {
                Frame(STEP);
            }
            EXPECT_NEAR(Door(*gate), open - offset * c.direction, 0.05f) << "frame " << at;
            EXPECT_EQ(gate->GetSwing(), PetGate::OPENING);
        }
        for (; frame < 40 && gate->GetSwing() == PetGate::OPENING; ++frame) {
            Frame(STEP);
        }
        EXPECT_EQ(frame, 36);
        EXPECT_EQ(gate->GetSwing(), PetGate::OPEN);
        EXPECT_FLOAT_EQ(Door(*gate), open);
        // Still met where the open door is: it stays open.
        const Vec3f door = gate->GetBoundingSphere()->GetCentre();
        StandAt(door.x, door.z);
        Frame(STEP);
        EXPECT_EQ(gate->GetSwing(), PetGate::OPEN);
        StandAt(0, 10);
        Frame(STEP);
        EXPECT_EQ(gate->GetSwing(), PetGate::CLOSING);
        EXPECT_EQ(Creaks(), 2);
        for (int i = 0; i < 37; ++i) {
            Frame(STEP);
        }
        EXPECT_EQ(gate->GetSwing(), PetGate::CLOSED);
        EXPECT_FLOAT_EQ(Door(*gate), 0.0f);
        Engine::Instance()->ClearGameObjects();
    }
}

TEST_F(PetGateTest, TurnedAnyQuarterTheDoorOpensToTheSideAwayFromTheAvatar)
{
    struct Case
    {
        float turn;
        // Across the gate: the way its door lies when swung open a quarter.
        float acrossX, acrossZ;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{90, 1, 0}, Case{180, 0, 1}, Case{270, 1, 0}}) {
        for (const float side : {1.0f, -1.0f}) {
            SCOPED_TRACE(testing::Message() << "turned " << c.turn << ", avatar on side " << side);
            LoadZoo(GateEntry(300, 0, 0, 0, c.turn));
            const RCPtr<PetGate> gate = Gate(300);
            ASSERT_TRUE(gate);
            StandAt(0.3f * side * c.acrossX, 0.3f * side * c.acrossZ);
            for (int i = 0; i < 40 && gate->GetSwing() != PetGate::OPEN; ++i) {
                Frame(STEP);
            }
            ASSERT_EQ(gate->GetSwing(), PetGate::OPEN);
            // The open door's volume lies on the far side from the avatar.
            const Vec3f door = gate->GetBoundingSphere()->GetCentre();
            EXPECT_LT((door.x * c.acrossX + door.z * c.acrossZ) * side, -0.3f);
            Engine::Instance()->ClearGameObjects();
        }
    }
}

TEST_F(PetGateTest, AnAvatarThatStaysWhereItMetTheGateKeepsItOpen)
{
    // The avatar stops by the free end of the shut door. Swung open, the door lies across the
    // far side, away from the avatar: the gate must not shut again under it while it stays.
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "avatar on side " << side);
        LoadZoo(GateEntry(300, 0, 0));
        const RCPtr<PetGate> gate = Gate(300);
        ASSERT_TRUE(gate);
        StandAt(0.9f, 0.3f * side);
        std::vector<int> swings;
        for (int i = 0; i < 90; ++i) {
            Frame(STEP);
            if (swings.empty() || swings.back() != gate->GetSwing()) {
                swings.push_back(gate->GetSwing());
            }
        }
        EXPECT_THAT(swings, testing::ElementsAre(PetGate::OPENING, PetGate::OPEN));
        // Stepped away, it shuts as before.
        StandAt(0, 10);
        Frame(STEP);
        EXPECT_EQ(gate->GetSwing(), PetGate::CLOSING);
        Engine::Instance()->ClearGameObjects();
    }
}

TEST_F(PetGateTest, TwoGatesOfOneFileSwingTheirOwnDoors)
{
    LoadZoo(GateEntry(300, 0, 0) + GateEntry(301, 10, 0));
    StandAt(0, 0.3f);
    for (int i = 0; i < 5; ++i) {
        Frame(STEP);
    }
    EXPECT_NE(Door(*Gate(300)), 0.0f);
    EXPECT_EQ(Door(*Gate(301)), 0.0f);
    EXPECT_EQ(Gate(301)->GetSwing(), PetGate::CLOSED);
}

TEST_F(PetGateTest, PickedUpTheDoorShutsAtOnceAndCarriedItStaysShut)
{
    LoadZoo(GateEntry(300, 0, 0));
    const RCPtr<PetGate> gate = Gate(300);
    StandAt(0, 0.3f);
    for (int i = 0; i < 5; ++i) {
        Frame(STEP);
    }
    ASSERT_NE(Door(*gate), 0.0f);
    gate->TakeBy(Avatar());
    EXPECT_EQ(gate->GetSwing(), PetGate::CLOSED);
    EXPECT_FLOAT_EQ(Door(*gate), 0.0f);
    for (int i = 0; i < 5; ++i) {
        Frame(STEP);
    }
    EXPECT_EQ(gate->GetSwing(), PetGate::CLOSED);
    EXPECT_FLOAT_EQ(Door(*gate), 0.0f);
}

TEST_F(PetGateTest, ALockedGateStaysShutSaysSoOnceAndOpensOnceUnlocked)
{
    LoadZoo(GateEntry(300, 0, 0, 1));
    const RCPtr<PetGate> gate = Gate(300);
    ASSERT_TRUE(gate);
    EXPECT_TRUE(gate->IsLocked());
    StandAt(0, 0.3f);
    for (int i = 0; i < 5; ++i) {
        Frame(STEP);
    }
    EXPECT_EQ(gate->GetSwing(), PetGate::CLOSED);
    gate->OnPlayerCollision(Avatar());
    EXPECT_TRUE(GetPetPlayerInfo(0)->GetTutorialFlag(11));
    EXPECT_FALSE(ShowTutorialOnce(Localise("This gate is locked for now."), 11, 0)) << "shown already";
    gate->SetState(PetGate::STATE_UNLOCK);
    EXPECT_FALSE(gate->IsLocked());
    Frame(STEP);
    EXPECT_EQ(gate->GetSwing(), PetGate::OPENING);
    gate->SetState(PetGate::STATE_LOCK);
    EXPECT_TRUE(gate->IsLocked());
}

TEST_F(PetGateTest, UnlockedThePetCameraIsSentToTheGateAfterASecondAndBackToTheAvatarAfterThree)
{
    const RCPtr<EsPetMain> play = new EsPetMain;
    Engine* engine = Engine::Instance();
    engine->AddState("pet-main", play.GetPtr());
    LoadZoo(GateEntry(300, 0, 0, 1));
    // Without a camera the gate unlocks and sends nothing.
    engine->ClearMessageQueue();
    Gate(300)->SetState(PetGate::STATE_UNLOCK);
    EXPECT_FALSE(Gate(300)->IsLocked());
    EXPECT_TRUE(engine->GetMessageQueue().IsEmpty());

    Gate(300)->SetState(PetGate::STATE_LOCK);
    play->OnNewGame();
    const PetCamera* camera = GetPetCamera(0);
    ASSERT_NE(camera, nullptr);
    engine->ClearMessageQueue();
    Gate(300)->SetState(PetGate::STATE_UNLOCK);
    MessageQueue queue = engine->GetMessageQueue();
    std::vector<std::tuple<std::string, float, int, int, int>> sent;
    while (!queue.IsEmpty()) {
        const RCPtr<Message> message = queue.Pop();
        sent.emplace_back(message->GetName(), message->GetInterval(), message->GetSenderId(),
                          message->GetRecipientId(), message->GetCode());
    }
    EXPECT_THAT(sent, testing::ElementsAre(std::make_tuple("cam to gate", 1.0f, 300, camera->GetId(), 300),
                                           std::make_tuple("cam to player", 3.0f, 300, camera->GetId(),
                                                           Avatar()->GetId())));
    engine->ClearMessageQueue();
    engine->AddState("pet-main", nullptr);
}

TEST_F(PetGateTest, ASwingTimeThatIsNoTimeIsReportedAndTheSwingTakes1Point2Seconds)
{
    for (const char* time : {"0", "-1", "nan"}) {
        SCOPED_TRACE(time);
        Engine::Instance()->SetConfigValue("gate-swing-time", time);
        float swing = 0.0f;
        const auto lines = ConsoleLines([&] { swing = PetGate().GetSwingTime(); });
        EXPECT_FLOAT_EQ(swing, 1.2f);
        EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.end()),
                    testing::Contains(testing::HasSubstr("Bad gate-swing-time")));
    }
    Engine::Instance()->SetConfigValue("gate-swing-time", "1.2");
}

} // namespace
