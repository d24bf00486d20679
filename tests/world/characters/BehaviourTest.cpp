#include "runtime/Engine.h"
#include "support/CollisionShapes.h"
#include "support/EngineTesting.h"
#include "world/characters/AvoidBehaviourBase.h"
#include "world/characters/Npc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using testing::ElementsAre;
using TovuTest::Facing;
using TovuTest::WallAt;

namespace
{

constexpr float DT = 0.025f;

// An Npc at the origin heading along +z, with a moving volume the test fills.
class Prober : public Npc
{
public:
    Prober() { SetOrientation(Orientation()); }
    void Add(const CollisionTri& tri) { m_movingVolume.AddTri(tri); }
    void Clear() { m_movingVolume.Clear(); }
};

// Writes down every hook, one name a call.
class RecordingAvoid : public AvoidBehaviourBase
{
public:
    void Update() override { Avoid(); }
    void SteerAway() override { calls.push_back("steer"); }
    void ChooseAvoidSide() override { calls.push_back("side"); }
    void OnAvoidDone() override { calls.push_back("done"); }

    std::vector<std::string> calls;
};

class BehaviourTest : public TovuTest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::Instance()->SetTime(now += 1.0);
        Engine::Instance()->SetTime(now += DT);
        npc.SetBehaviour(avoid.GetPtr());
    }

    // The hooks of one frame.
    std::vector<std::string> Frame()
    {
        avoid->calls.clear();
        avoid->Update();
        return avoid->calls;
    }

    // A wall facing back at the character, 2 ahead: inside the probe's reach of 4.
    static CollisionTri WallAhead() { return WallAt(Vec3f(0, 0, 2), Vec3f(1, 0, 0), Vec3f(0, 0, -1)); }

    Prober npc;
    RCPtr<RecordingAvoid> avoid = new RecordingAvoid;
};

TEST_F(BehaviourTest, NoWallNoHook)
{
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(avoid->IsAvoiding());
    // Beyond the look-ahead distance.
    npc.Add(WallAt(Vec3f(0, 0, 6), Vec3f(1, 0, 0), Vec3f(0, 0, -1)));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(BehaviourTest, SideChosenEachIntervalWhileAWallStaysAhead)
{
    npc.Add(WallAhead());
    avoid->SetSideInterval(0.06f);
    std::vector<std::vector<std::string>> frames;
    for (int i = 0; i < 7; ++i) {
        frames.push_back(Frame());
    }
    // The time first exceeds 0.06 on the third frame (0.075), then three frames later.
    EXPECT_THAT(frames, ElementsAre(ElementsAre("steer"), ElementsAre("steer"), ElementsAre("side", "steer"),
                                    ElementsAre("steer"), ElementsAre("steer"), ElementsAre("side", "steer"),
                                    ElementsAre("steer")));
    EXPECT_TRUE(avoid->IsAvoiding());

    // The way clears: done once, then nothing.
    npc.Clear();
    EXPECT_THAT(Frame(), ElementsAre("done"));
    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(avoid->IsAvoiding());
}

TEST_F(BehaviourTest, IntervalZeroChoosesEveryHitFrame)
{
    npc.Add(WallAhead());
    for (int i = 0; i < 3; ++i) {
        EXPECT_THAT(Frame(), ElementsAre("side", "steer"));
    }
}

TEST_F(BehaviourTest, TheFarthestWallIsAhead)
{
    // Two walls across the probe's path with centroids 1 and 3 from the character.
    const auto across = [](const float z) {
        return Facing(Vec3f(-1, -1, z), Vec3f(1, -1, z), Vec3f(0, 2, z), Vec3f(0, 0, -1));
    };
    for (const bool nearFirst : {true, false}) {
        Prober prober;
        RCPtr<RecordingAvoid> probe = new RecordingAvoid;
        prober.SetBehaviour(probe.GetPtr());
        prober.Add(across(nearFirst ? 1.0f : 3.0f));
        prober.Add(across(nearFirst ? 3.0f : 1.0f));
        probe->Update();
        EXPECT_EQ(GetCentroid(probe->GetWallAhead()), Vec3f(0, 0, 3)) << nearFirst;
    }
}

TEST_F(BehaviourTest, ProbesAlongTheHeading)
{
    // The same wall is missed once the character has turned away from it.
    npc.Add(WallAhead());
    npc.SetHeading(180);
    EXPECT_TRUE(Frame().empty());
    npc.SetHeading(0);
    EXPECT_FALSE(Frame().empty());
}

TEST_F(BehaviourTest, WithoutACharacterNothingRuns)
{
    RCPtr<RecordingAvoid> loose = new RecordingAvoid;
    loose->Update();
    EXPECT_TRUE(loose->calls.empty());
}

} // namespace
