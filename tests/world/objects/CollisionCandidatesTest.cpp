// The gathers' candidates: while a room's update loop runs they come from a grid, and the objects
// among them whose spheres meet the asking one must be exactly those a walk over the room finds,
// whatever moved, arrived or left earlier in the loop.
#include "core/maths/BoundingSphere.h"
#include "core/files/File.h"
#include "runtime/Engine.h"
#include "support/OwnLevelState.h"
#include "world/objects/CollisionCandidates.h"
#include "world/levels/Level.h"
#include "world/levels/Room.h"
#include "world/objects/VisibleGameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using namespace Tovu;

namespace
{

// A sphere that gathers the room's spheres meeting its own, as a mover does, and may run a hook
// in its update.
class Ball : public VisibleGameObject
{
public:
    Ball(const int id, const BoundingSphere& sphere) : m_sphere(sphere) { SetId(id); }
    void Draw() override {}
    BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    void UpdateBoundingSphere(const Matrix&) override {}
    const char* GetTypeName() const override { return "ball"; }
    bool Save(File&) const override { return true; }
    void Update() override
    {
        if (onUpdate) {
            onUpdate();
        }
    }
    void RecalcCollisionVolume() override { met = Meeting(GetLevel()->GetId(), m_sphere, this); }
    void SetSphere(const BoundingSphere& sphere) { m_sphere = sphere; }

    // The ids of the candidates, other than itself, whose spheres meet the sphere.
    static std::vector<int> Meeting(const int levelId, const BoundingSphere& sphere, const GameObject* self)
    {
        std::vector<VisibleGameObject*> candidates;
        CollisionCandidates::Find(levelId, 0, sphere, &candidates);
        std::vector<int> ids;
        for (VisibleGameObject* other : candidates) {
            if (other != self && other->GetBoundingSphere() && sphere.Intersects(*other->GetBoundingSphere())) {
                ids.push_back(other->GetId());
            }
        }
        return ids;
    }

    std::function<void()> onUpdate;
    std::vector<int> met;

private:
    BoundingSphere m_sphere;
};

class CollisionCandidatesTest : public testing::Test
{
public:
    void SetUp() override
    {
        Engine::Instance()->ClearGameObjects();
        level = new Level;
        level->AddRoom(new Room(0));
        level->SetCurrentRoom(0);
    }
    void TearDown() override
    {
        CollisionCandidates::SetSpeedUp(true);
        level = nullptr;
        Engine::Instance()->ClearGameObjects();
    }
    RCPtr<Ball> Add(const int id, const BoundingSphere& sphere)
    {
        RCPtr<Ball> ball = new Ball(id, sphere);
        ball->SetRoomId(0);
        level->AddGameObject(ball);
        return ball;
    }

    RCPtr<Level> level;
};

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

TEST_F(CollisionCandidatesTest, TheGridMeetsWhatTheWalkMeetsAtCellEdgesAndForOddSpheres)
{
    // Spheres on both sides of the edges at 0 and 4, touching and just overlapping across them,
    // a negative radius (which meets by its size), none, a huge one, far out, not finite.
    const std::vector<BoundingSphere> spheres = {
        {{3.999f, 0, 0}, 0.5f},  {{4.001f, 0, 0}, 0.5f},     {{4.9f, 0, 0}, 0.4f},     {{-0.01f, 0, -0.01f}, 0.02f},
        {{0.01f, 0, 0.01f}, 0.02f}, {{8.0f, 0, 8.0f}, -1.5f}, {{9.0f, 0, 9.0f}, 0.0f}, {{0, 0, 0}, 100.0f},
        {{2e6f, 0, 0}, 1.0f},    {{NaN, 0, 0}, 1.0f},        {{0, 0, 0}, INF},         {{-4.0f, 0, 3.999f}, 1.0f},
        {{-3.0f, 0, 4.0f}, 0.1f}, {{6.0f, 5.0f, 0}, 0.5f},
    };
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        Add(static_cast<int>(i) + 1, spheres[i]);
    }
    for (const BoundingSphere& asking : spheres) {
        const std::vector<int> walked = Ball::Meeting(level->GetId(), asking, nullptr);
        const CollisionCandidates::Scope grid(level->GetId(), 0);
        EXPECT_EQ(Ball::Meeting(level->GetId(), asking, nullptr), walked)
            << asking.GetCentre().x << " " << asking.GetCentre().z << " r " << asking.GetRadius();
    }
}

TEST_F(CollisionCandidatesTest, TheGridMeetsWhatTheWalkMeetsInACrowd)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-30.0f, 30.0f);
    std::uniform_real_distribution<float> radius(0.0f, 3.0f);
    for (int id = 1; id <= 300; ++id) {
        Add(id, {{place(random), place(random) * 0.1f, place(random)}, id % 50 == 0 ? 20.0f : radius(random)});
    }
    const CollisionCandidates::Scope grid(level->GetId(), 0);
    int met = 0;
    for (int i = 0; i < 300; ++i) {
        const BoundingSphere asking({place(random), 0, place(random)}, radius(random) * 2.0f);
        const std::vector<int> found = Ball::Meeting(level->GetId(), asking, nullptr);
        CollisionCandidates::SetSpeedUp(false);
        EXPECT_EQ(found, Ball::Meeting(level->GetId(), asking, nullptr)) << i;
        CollisionCandidates::SetSpeedUp(true);
        met += static_cast<int>(found.size());
    }
    // The crowd is dense enough for the comparison to mean something.
    EXPECT_GT(met, 300);
}

// What ball 5 meets in one update of the room, with the speed-up on and off. Ball 5 gathers in
// the middle of the loop, after balls 2 and 4 and before 6; balls 4 and 6 start out of its
// reach, ball 2 within it. The case's hook runs in the update of one ball.
struct LoopCase
{
    const char* name;
    int ball;
    std::function<void(CollisionCandidatesTest&, Ball& self)> hook;
    std::vector<int> met;
};

TEST_F(CollisionCandidatesTest, ObjectsMovedAddedOrGoneEarlierInTheLoopAreSeenAsTheyAreThen)
{
    const BoundingSphere near({0.5f, 0, 0}, 1.0f);
    const std::vector<LoopCase> cases = {
        {"came near before", 4, [near](CollisionCandidatesTest&, Ball& self) { self.SetSphere(near); }, {2, 4}},
        {"came near after", 6, [near](CollisionCandidatesTest&, Ball& self) { self.SetSphere(near); }, {2}},
        {"went away before", 2, [](CollisionCandidatesTest&, Ball& self) { self.SetSphere({{20, 0, 20}, 1.0f}); }, {}},
        {"added before", 4, [near](CollisionCandidatesTest& test, Ball&) { test.Add(3, near); }, {2, 3}},
        {"erased before", 4, [](CollisionCandidatesTest& test, Ball&) { test.level->RemoveGameObject(2); }, {}},
        {"to another room before", 4,
         [](CollisionCandidatesTest&, Ball&) { Engine::Instance()->SetGameObjectRoom(2, 1); }, {}},
    };
    for (const LoopCase& c : cases) {
        for (const bool speedUp : {true, false}) {
            SetUp();
            CollisionCandidates::SetSpeedUp(speedUp);
            std::vector<RCPtr<Ball>> balls = {Add(2, {{-0.5f, 0, 0}, 1.0f}), Add(4, {{10, 0, 0}, 1.0f}),
                                              Add(5, {{0, 0, 0}, 1.0f}), Add(6, {{-10, 0, 0}, 1.0f})};
            Ball& self = *balls[c.ball == 2 ? 0 : c.ball == 4 ? 1 : 3];
            self.onUpdate = [this, &c, &self] { c.hook(*this, self); };
            const RCPtr<TovuTest::OwnLevelState> state = new TovuTest::OwnLevelState;
            state->Use(level);
            state->Update();
            EXPECT_EQ(balls[2]->met, c.met) << c.name << (speedUp ? ", sped up" : ", walked");
            self.onUpdate = nullptr;
            TearDown();
        }
    }
}

} // namespace
