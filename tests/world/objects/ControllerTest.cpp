#include "core/maths/Matrix.h"
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "support/CollisionShapes.h"
#include "support/EngineTesting.h"
#include "world/characters/CharacterControl.h"
#include "world/objects/FallDownController.h"
#include "world/objects/FreeMovingGameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tovu;
using TovuTest::FloorAt;
using TovuTest::PlaneTri;
using TovuTest::WallAt;

namespace
{

constexpr float DT = 0.025f;

// A mover whose sphere of radius 0.5 sits on its position, against a moving volume the test
// fills itself.
class Mover : public FreeMovingGameObject
{
public:
    Mover() { SetOrientation(Orientation()); }

    void Draw() override {}
    BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    void UpdateBoundingSphere(const Matrix&) override
    {
        m_sphere = BoundingSphere(m_orientation.GetVertex() + Vec3f(0, 0.5f, 0), 0.5f);
    }
    const char* GetTypeName() const override { return "mover"; }
    bool Save(File&) const override { return true; }

    void Add(const CollisionTri& tri) { m_movingVolume.AddTri(tri); }
    void Place(const float x, const float y, const float z) { SetOrientation(Orientation(x, y, z, 0, 0, 0)); }

private:
    BoundingSphere m_sphere;
};

class ControllerTest : public TovuTest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CharacterControl::LoadConfig();
        SetFrameTime(DT);
    }

    void SetFrameTime(const float dt)
    {
        Engine::Instance()->SetTime(now += 1.0);
        Engine::Instance()->SetTime(now += dt);
    }

    CharacterControl control;
};

TEST_F(ControllerTest, WallPushBack)
{
    // A wall at z = 0 facing +z; each move ends at (newX, newZ).
    const CollisionTri wall = WallAt(Vec3f(0, 0, 0), Vec3f(1, 0, 0), Vec3f(0, 0, 1));
    struct Case
    {
        const char* what;
        float oldX, oldZ, newX, newZ;
        bool falling;
        float outX, outZ;
    } cases[] = {
        {"head-on, length 1", 0, 2, 0, 1, false, 0, 2.05f},
        {"head-on, length 1, falling", 0, 2, 0, 1, true, 0, 2.05f},
        {"grazing", 0, 1, 1, 1, false, 1, 1.04f},
        {"grazing while falling", 0, 1, 1, 1, true, 1, 1.4f},
        {"moving away", 0, 1, 0, 2, false, 0, 2},
        {"not moving", 0, 1, 0, 1, false, 0, 1},
    };
    for (const Case& c : cases) {
        Mover m;
        m.SetFalling(c.falling);
        float x = -99;
        float z = -99;
        control.CollideWall(&m, wall, c.oldX, c.oldZ, c.newX, c.newZ, &x, &z);
        EXPECT_NEAR(x, c.outX, 1e-5) << c.what;
        EXPECT_NEAR(z, c.outZ, 1e-5) << c.what;
    }
}

TEST_F(ControllerTest, CeilingsStopOnlyFalls)
{
    // A ceiling sloping down towards -x, in front of a mover that moves 0.5 along -x and
    // 0.1 up or down.
    const Vec3f n(0.6f, -0.8f, 0);
    const Vec3f contact = Vec3f(0, 0.5f, 0) + -0.6f * n;
    const CollisionTri ceiling = PlaneTri(contact, Vec3f(0, 0, 1), Vec3f(0.8f, 0.6f, 0), n);
    ASSERT_LT(ceiling.GetNormal().y, -0.7f);
    struct Case
    {
        const char* what;
        float startVerticalSpeed;
        float x, y;
        bool falling = true;
    } cases[] = {
        // Rising into it, or moving level, the move stands.
        {"rising", -6.5f, -0.5f, 0.1f},
        {"level", 0.0f, -0.5f, 0.0f, false},
        // Falling into it, it is a wall: 1.05 x 0.5 along the normal.
        {"falling", 1.5f, -0.5f + 0.525f * 0.6f, -0.1f},
    };
    for (const Case& c : cases) {
        Mover m;
        m.Add(ceiling);
        m.SetHeading(-90);
        m.SetSpeed(20);
        m.SetFalling(c.falling);
        m.SetVerticalSpeed(c.startVerticalSpeed);
        control.Move(&m, Controller::GetMaxStepHeight());
        EXPECT_NEAR(m.GetPosition().x, c.x, 1e-4) << c.what;
        EXPECT_NEAR(m.GetPosition().y, c.y, 1e-4) << c.what;
    }
}

TEST_F(ControllerTest, MovesSlideOnlyWhenTheyHitAWall)
{
    const CollisionTri wall = WallAt(Vec3f(0, 0, 0), Vec3f(1, 0, 0), Vec3f(0, 0, 1));
    struct Case
    {
        const char* what;
        float speed, heading;
        float x, z;
    } cases[] = {
        {"standing still", 0, 180, 0, 0.6f},
        {"away from the wall", 10, 0, 0, 0.85f},
        {"head-on", 10, 180, 0, 0.35f + 1.05f * 0.25f},
    };
    for (const Case& c : cases) {
        Mover m;
        m.Add(FloorAt(0));
        m.Add(wall);
        m.Place(0, 0, 0.6f);
        m.SetHeading(c.heading);
        m.SetSpeed(c.speed);
        control.Move(&m, Controller::GetMaxStepHeight());
        EXPECT_NEAR(m.GetPosition().x, c.x, 1e-4) << c.what;
        EXPECT_NEAR(m.GetPosition().z, c.z, 1e-4) << c.what;
        EXPECT_FALSE(m.IsFalling()) << c.what;
    }
}

TEST_F(ControllerTest, CoplanarWallsStraddlingACellPushOnce)
{
    // A and B are one wall within the tolerance, but their normals' x (-2.6e-5 and -2.4e-5)
    // fall into neighbouring cells, and C sorts between them: A's x cell, a larger y.
    const CollisionTri a = WallAt(Vec3f(0, 0, 0), Vec3f(1, 0, 2.6e-5f), Vec3f(0, 0, 1));
    const CollisionTri b = WallAt(Vec3f(0, 0, 0), Vec3f(1, 0, 2.4e-5f), Vec3f(0, 0, 1));
    // C faces -z and up, just behind the mover, which moves away from it.
    const CollisionTri c =
        PlaneTri(Vec3f(0, 0.5f, 0.8f), Vec3f(1, 0, -3.25e-5f), Vec3f(0, 0.8f, 0.6f), Vec3f(0, 0.6f, -0.8f));
    ASSERT_TRUE(a.IsSamePlane(b));
    ASSERT_TRUE(CollisionTri::PlaneLess(a, c));
    ASSERT_TRUE(CollisionTri::PlaneLess(c, b));

    Mover m;
    m.Add(FloorAt(0));
    m.Add(b);
    m.Add(c);
    m.Add(a);
    m.Place(0, 0, 0.6f);
    m.SetHeading(180);
    m.SetSpeed(10);
    std::vector<CollisionTri> hits;
    const BoundingSphere from = *m.GetBoundingSphere();
    BoundingSphere to = from;
    to.SetCentre(from.GetCentre() + Vec3f(0, 0, -0.25f));
    ASSERT_TRUE(m.GetCollisionVolume()->GetAllWallHits(from, to, &hits));
    ASSERT_EQ(hits.size(), 3u);

    control.Move(&m, Controller::GetMaxStepHeight());
    // A pushes back by 1.05 x 0.25 from z 0.35 to 0.6125, which leads into C, whose least
    // push (0.04) along its normal takes 0.032 off. B pushing again would add 0.04.
    EXPECT_NEAR(m.GetPosition().z, 0.5805f, 1e-4);
}

TEST_F(ControllerTest, GroundFollowing)
{
    struct Case
    {
        const char* what;
        std::vector<float> floors;
        bool falling;
        float verticalSpeed;
        float dt;
        float y;
        bool fallingAfter;
        float verticalSpeedAfter;
        float fallStart;
        float landing;
    } cases[] = {
        {"0.8 above: lifted onto the higher of two", {0.3f, 0.8f}, false, 0, DT, 0.8f, false, 0.8f / DT, 0, 0},
        {"0.5 below: stepped down", {-0.5f}, false, 0, DT, -0.5f, false, -0.5f / DT, 0, 0},
        {"0.5 below without a frame time", {-0.5f}, false, 0, 0, -0.5f, false, 0, 0, 0},
        {"1.5 below lies outside the band: a fall", {-1.5f}, false, 0, DT, 0, true, 0, 0, -1000},
        {"speed 8: 1.5 below is stepped", {-1.5f}, false, 8, DT, -1.5f, false, 8, 0, 0},
        {"speed 8: 1.7 below is a fall", {-1.7f}, false, 8, DT, 0, true, 0, 0, -1.7f},
        {"on the ground: nothing", {0.0005f}, false, 0, DT, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetFrameTime(c.dt);
        Mover m;
        m.Place(0, 0, 0);
        m.SetFallStartHeight(0);
        m.SetLandingHeight(0);
        for (const float h : c.floors) {
            m.Add(FloorAt(h));
        }
        m.SetFalling(c.falling);
        m.SetVerticalSpeed(c.verticalSpeed);
        control.UpdateHeight(&m, Controller::GetMaxStepHeight());
        EXPECT_FLOAT_EQ(m.GetHeight(), c.y) << c.what;
        EXPECT_EQ(m.IsFalling(), c.fallingAfter) << c.what;
        EXPECT_NEAR(m.GetVerticalSpeed(), c.verticalSpeedAfter, 1e-3) << c.what;
        EXPECT_FLOAT_EQ(m.GetFallStartHeight(), c.fallStart) << c.what;
        EXPECT_FLOAT_EQ(m.GetLandingHeight(), c.landing) << c.what;
    }
}

TEST_F(ControllerTest, FallsLandExactlyOnTheGround)
{
    struct Case
    {
        const char* what;
        float verticalSpeed;
        bool fallingAfter;
        float verticalSpeedAfter;
    } cases[] = {
        // Faster than "bounce_stop" (2.5): a bounce at half the speed.
        {"bounces", 10, true, -5},
        // Slower: lands, and the drop onto the ground leaves its speed.
        {"lands", 2, false, 0.2f / DT},
    };
    for (const Case& c : cases) {
        Mover m;
        m.Add(FloorAt(0));
        m.Place(0, -0.2f, 0);
        m.SetFalling(true);
        m.SetVerticalSpeed(c.verticalSpeed);
        control.UpdateHeight(&m, Controller::GetMaxStepHeight());
        EXPECT_EQ(m.GetHeight(), 0.0f) << c.what;
        EXPECT_EQ(m.IsFalling(), c.fallingAfter) << c.what;
        EXPECT_NEAR(m.GetVerticalSpeed(), c.verticalSpeedAfter, 1e-3) << c.what;
    }
}

TEST_F(ControllerTest, FallsGoOnTowardsLowerGround)
{
    Mover m;
    m.Add(FloorAt(-0.5f));
    m.Place(0, 0, 0);
    m.SetFalling(true);
    m.SetLandingHeight(0.2f);
    control.UpdateHeight(&m, Controller::GetMaxStepHeight());
    EXPECT_TRUE(m.IsFalling());
    EXPECT_FLOAT_EQ(m.GetLandingHeight(), -0.5f);
}

TEST_F(ControllerTest, BoundsClamp)
{
    struct Case
    {
        float x, z, outX, outZ;
    } cases[] = {
        {25, -30, 19, -19},
        {-25, 30, -19, 12},
        {3, 4, 3, 4},
    };
    for (const Case& c : cases) {
        Mover m;
        m.Place(c.x, 2, c.z);
        control.ClampToBounds(&m);
        EXPECT_EQ(m.GetPosition(), Vec3f(c.outX, 2, c.outZ)) << c.x << ", " << c.z;
    }
}

TEST_F(ControllerTest, PushOutOfTwoWalls)
{
    // A corner of a wall facing +x at x = 0 and one facing +z at z = 0; the sphere (radius 0.5)
    // overlaps both, 0.3 from the first.
    Mover m;
    m.Add(WallAt(Vec3f(0, 0, 0), Vec3f(0, 0, 1), Vec3f(1, 0, 0)));
    m.Add(WallAt(Vec3f(0, 0, 0), Vec3f(1, 0, 0), Vec3f(0, 0, 1)));
    m.Place(0.3f, 0, 0.2f);
    control.PushOutOfWalls(&m);
    const float along = 0.2f / std::sqrt(2.0f);
    EXPECT_NEAR(m.GetPosition().x, 0.3f + along, 1e-4);
    EXPECT_NEAR(m.GetPosition().z, 0.2f + along, 1e-4);
    EXPECT_EQ(m.GetPosition().y, 0);

    // Clear of both: nothing moves.
    m.Place(2, 0, 2);
    control.PushOutOfWalls(&m);
    EXPECT_EQ(m.GetPosition(), Vec3f(2, 0, 2));
}

TEST_F(ControllerTest, PushOutBetweenOpposedWallsStaysPut)
{
    // Two walls 0.6 apart facing each other, as between two characters' solids: the normals
    // cancel, so there is no way out; the sphere stays, and no console line says so.
    Mover m;
    m.Add(WallAt(Vec3f(0, 0, 0), Vec3f(0, 0, 1), Vec3f(1, 0, 0)));
    m.Add(WallAt(Vec3f(0.6f, 0, 0), Vec3f(0, 0, 1), Vec3f(-1, 0, 0)));
    m.Place(0.3f, 0, 0);
    testing::internal::CaptureStdout();
    control.PushOutOfWalls(&m);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(m.GetPosition(), Vec3f(0.3f, 0, 0));
}

TEST_F(ControllerTest, WallTestsOfTheMovingVolume)
{
    Mover m;
    m.Add(WallAt(Vec3f(0, 0, 0), Vec3f(1, 0, 0), Vec3f(0, 0, 1)));
    const BoundingSphere from(Vec3f(0, 0.5f, 1), 0.5f);
    EXPECT_TRUE(CharacterControl::HitsWall(&m, from, BoundingSphere(Vec3f(0, 0.5f, 0.2f), 0.5f)));
    EXPECT_FALSE(CharacterControl::HitsWall(&m, from, BoundingSphere(Vec3f(0, 0.5f, 2), 0.5f)));
}

TEST_F(ControllerTest, CharacterControlStaysInside)
{
    // Running hard into the corner of the bounds with walls out of the way.
    Mover m;
    m.Add(FloorAt(0, 19, 12));
    m.SetController(new CharacterControl);
    m.Place(18.9f, 0, 11.9f);
    m.SetHeading(45);
    m.SetSpeed(20);
    for (int i = 0; i < 5; ++i) {
        m.RunController();
    }
    EXPECT_FLOAT_EQ(m.GetPosition().x, 19);
    EXPECT_FLOAT_EQ(m.GetPosition().z, 12);
    EXPECT_FALSE(m.IsFalling());
}

TEST_F(ControllerTest, FallDownControllerOnlyFallsAndLands)
{
    // Resting on a floor it is neither stepped nor made to fall.
    Mover resting;
    resting.SetController(new FallDownController);
    resting.Add(FloorAt(3));
    resting.Place(0, 3, 0);
    resting.SetSpeed(10);
    resting.RunController();
    EXPECT_EQ(resting.GetHeight(), 3);
    EXPECT_FALSE(resting.IsFalling());

    // Resting over a hole (what held it has gone) it falls.
    Mover unheld;
    unheld.SetController(new FallDownController);
    unheld.Place(0, 3, 0);
    unheld.RunController();
    EXPECT_TRUE(unheld.IsFalling());

    // Set falling it lands on the floor below, without any wall sliding.
    Mover falling;
    falling.SetController(new FallDownController);
    falling.Add(FloorAt(0));
    falling.Add(WallAt(Vec3f(0, 0, -0.2f), Vec3f(1, 0, 0), Vec3f(0, 0, 1)));
    falling.Place(0, 0.5f, 0);
    falling.SetFalling(true);
    int frames = 0;
    while (falling.IsFalling() && frames < 200) {
        falling.RunController();
        ++frames;
    }
    EXPECT_FALSE(falling.IsFalling());
    EXPECT_EQ(falling.GetHeight(), 0);
    EXPECT_EQ(falling.GetPosition().z, 0);
}

} // namespace
