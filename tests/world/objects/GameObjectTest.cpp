/*
 * Checks objects that move freely through a level: their physics step, falls and bounces,
 * collision gathering, riding on platforms, shadows, frustum culling and the notice given when one
 * is registered. Small subclasses fill in the pure hooks and count calls, so a test can see
 * whether work was done or skipped. Fake levels hand out known floor triangles, which makes the
 * gathered volumes countable. Objects, config values and the clock live in the one shared Engine,
 * so the fixture sets a frame time before each test and clears the objects after it.
 */
#include "core/maths/CollisionTri.h"
#include "core/maths/Frustum.h"
#include "core/maths/Matrix.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/shadows/Shadow.h"
#include "support/ShadowArea.h"
#include "support/TempDir.h"
#include "world/objects/FreeMovingGameObject.h"
#include "world/objects/GameObjectLevel.h"
#include "world/objects/Platform.h"
#include "world/objects/PlayerMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace Tovu;

namespace
{

constexpr float DT = 0.025f;

// A floor triangle round (x, z) at height y, counter-clockwise seen from above.
CollisionTri FloorTri(const float x, const float y, const float z)
{
    CollisionTri tri;
    // The vertex order gives the facing: the edges (0, 0, 4) and (4, 0, 2) have the cross product
    // (0, 16, 0), which points up. Swapping two vertices would turn the floor into a ceiling.
    tri.SetVertex(Vec3f(x - 2, y, z - 2), 0);
    tri.SetVertex(Vec3f(x - 2, y, z + 2), 1);
    tri.SetVertex(Vec3f(x + 2, y, z), 2);
    return tri;
}

// A mover with a sphere of radius 0.5 centred on its position. The public counters record which
// hooks ran, and how often.
class TestMover : public FreeMovingGameObject
{
public:
    explicit TestMover(const int id) { SetId(id); }

    void Draw() override { ++draws; }
    BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    void UpdateBoundingSphere(const Matrix&) override { m_sphere = BoundingSphere(m_orientation.GetVertex(), 0.5f); }
    const char* GetTypeName() const override { return "test_mover"; }
    bool Save(File&) const override { return true; }
    void OnHitGround() override { ++hitGround; }
    void OnLanded() override { ++landed; }
    void RecalcOwnCollisionVolume() override
    {
        // Emptied first, so that calling this again after a move leaves one triangle at the new
        // place and not a trail of old ones.
        m_ownVolume.Clear();
        // The object's top, a unit above its position.
        m_ownVolume.AddTri(FloorTri(m_orientation.GetX(), m_orientation.GetY() + 1, m_orientation.GetZ()));
    }
    // Puts a counting shadow in place of the mover's own, so that a test can watch draws and
    // rebuilds.
    void SetShadow(Shadow* shadow) { m_shadow = shadow; }

    int draws = 0;
    int hitGround = 0;
    int landed = 0;

private:
    BoundingSphere m_sphere;
};

// A platform whose floor triangle lies round the origin at height 0 and whose movement per update
// is whatever the test puts in m_change.
class TestPlatform : public Platform
{
public:
    explicit TestPlatform(const int id)
    {
        SetId(id);
        m_ownVolume.AddTri(FloorTri(0, 0, 0));
    }
    void Draw() override {}
    BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    void UpdateBoundingSphere(const Matrix&) override {}
    const char* GetTypeName() const override { return "test_platform"; }
    bool Save(File&) const override { return true; }
    // Reports the same change at each call, so every update of a rider applies a whole step again
    // until the test alters m_change.
    void GetOrientationChange(Orientation* change) override { *change = m_change; }
    Vec3f GetCentre() override { return Vec3f(0, 0, 0); }
    float GetHeight() override { return 0; }

    Orientation m_change{0.5f, 0, 0, 0, 0, 0};

private:
    BoundingSphere m_sphere{Vec3f(0, 0, 0), 3};
};

// A level that puts one floor triangle at height 0 under the middle of whatever region is asked
// for, and counts the requests. Its level 7 and room 3 are the ones the tests register their
// objects under.
class FakeLevel : public GameObjectLevel
{
public:
    int GetId() const override { return 7; }
    int GetCurrentRoomId() const override { return 3; }
    void CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const override
    {
        ++gathers;
        const Vec3f& c = region.GetCentre();
        out->AddTri(FloorTri(c.x, 0, c.z));
    }
    // Mutable because the gather is a const method.
    mutable int gathers = 0;
};

// A floor of 2 x 2 tiles from -8 to 8 at height 0, each tile two triangles gathered whole when
// its circle meets the region, as a room's leaves are.
class TiledLevel : public GameObjectLevel
{
public:
    int GetId() const override { return 7; }
    int GetCurrentRoomId() const override { return 3; }
    void CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const override
    {
        // Tile centres run -7, -5, ... 7 on both axes, which makes 64 tiles that cover -8 to 8
        // without gaps.
        for (float x = -7; x < 8; x += 2) {
            for (float z = -7; z < 8; z += 2) {
                // A radius of sqrt(2) reaches the corners of a 2 x 2 tile, so a tile that the
                // region touches cannot be missed, though one just beside it may come along.
                if (!BoundingSphere(Vec3f(x, 0, z), std::sqrt(2.0f)).Intersects(region)) {
                    continue;
                }
                const Vec3f corners[] = {Vec3f(x - 1, 0, z - 1), Vec3f(x - 1, 0, z + 1), Vec3f(x + 1, 0, z + 1),
                                         Vec3f(x + 1, 0, z - 1)};
                // Splits the tile along the diagonal from corner 0 to corner 2 into the triangles
                // 0, 1, 2 and 0, 2, 3, both facing up.
                for (const int second : {1, 2}) {
                    CollisionTri tri;
                    tri.SetVertex(corners[0], 0);
                    tri.SetVertex(corners[second], 1);
                    tri.SetVertex(corners[second + 1], 2);
                    out->AddTri(tri);
                }
            }
        }
    }
};

// Draws and rebuilds nothing, but counts both, which tells a reused shadow from one that was cut
// afresh.
class CountingShadow : public Shadow
{
public:
    void DrawCached() override { ++draws; }
    void Rebuild(float, float, float, float, const CollisionVolume&) override { ++rebuilds; }
    int draws = 0;
    int rebuilds = 0;
};

class GameObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last argument makes setenv replace a value already in the environment, so saves go
        // to this test's own temporary folder.
        setenv("TOVU_SAVE_DIR", m_saveDir.Path().c_str(), 1);
        // BounceOrLand relies on this value: its cases lie just above, exactly on and below 2.5.
        Engine::Instance()->SetConfigValue("bounce_stop", "2.5");
        SetFrameTime(DT);
    }
    // The engine outlives the test, so objects left registered would turn up in the next test's
    // rooms.
    void TearDown() override { Engine::Instance()->ClearGameObjects(); }

    static void SetFrameTime(const float dt)
    {
        // Static, so the clock runs on from test to test and does not jump back. The frame time is
        // the gap between the last two calls: from 0, the times 1.0 and 1.025 give a frame of
        // 0.025.
        static double now = 0.0;
        Engine::Instance()->SetTime(now += 1.0);
        Engine::Instance()->SetTime(now += dt);
    }

    TovuTest::TempDir m_saveDir;
};

TEST_F(GameObjectTest, PhysicsStep)
{
    struct Case
    {
        const char* what;
        bool heading;
        float speed, acceleration, turnRate;
        bool falling;
        float x, z, speedAfter, accelerationAfter, headingAfter;
    };
    // The distance covered in one frame at speed 2. It also equals the speed gained in one frame
    // at acceleration 2, and the third case uses it that way.
    const float d = 2 * DT;
    // Heading 90 points along +x, so z stays 0 throughout. In the third case the speed rises to
    // 1.05 before the move, giving 1.05 x 0.025 = 0.02625. Braking ends at speed 0 and clears the
    // acceleration too. Speed 0.001 would cover 0.000025, which is too little to count as a move.
    // While falling, speed, acceleration and heading are kept and the object drifts on.
    const Case cases[] = {
        {"no heading set: no movement", false, 2, 0, 0, false, 0, 0, 2, 0, 0},
        {"moves along the heading", true, 2, 0, 0, false, d, 0, 2, 0, 90},
        {"accelerates first", true, 1, 2, 0, false, (1 + d) * DT, 0, 1 + d, 2, 90},
        {"deceleration does not reverse", true, -1, -2, 0, false, 0, 0, 0, 0, 90},
        {"distances below the tolerance do not move", true, 0.001f, 0, 0, false, 0, 0, 0.001f, 0, 90},
        {"turns while on the ground", true, 0, 0, 40, false, 0, 0, 0, 0, 90 + 40 * DT},
        {"does not turn or accelerate while falling", true, 2, 4, 40, true, d, 0, 2, 4, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RCPtr<TestMover> m = new TestMover(1);
        // A heading that was never set differs from heading 0: without one the object stays put
        // even at speed 2, so the call has to be left out here.
        if (c.heading) {
            m->SetHeading(90);
        }
        m->SetSpeed(c.speed);
        m->SetAcceleration(c.acceleration);
        m->SetTurnRate(c.turnRate);
        m->SetFalling(c.falling);
        m->UpdatePhysics();
        EXPECT_NEAR(m->GetOrientation()->GetX(), c.x, 1e-6f);
        EXPECT_NEAR(m->GetOrientation()->GetZ(), c.z, 1e-6f);
        EXPECT_NEAR(m->GetSpeed(), c.speedAfter, 1e-6f);
        EXPECT_NEAR(m->GetAcceleration(), c.accelerationAfter, 1e-6f);
        EXPECT_NEAR(m->GetHeading(), c.headingAfter, 1e-5f);
        // The sphere follows the step.
        EXPECT_EQ(m->GetBoundingSphere()->GetCentre(), m->GetPosition());
    }
}

TEST_F(GameObjectTest, FallingUnderGravity)
{
    const RCPtr<TestMover> m = new TestMover(1);
    m->SetHeight(10);
    m->SetFalling(true);
    m->UpdatePhysics();
    // Vertical speed is positive downwards. The step adds gravity first and moves with the new
    // speed, so the first frame already drops the object by DT x v.
    const float v = m->GetGravity() * DT;
    EXPECT_NEAR(m->GetVerticalSpeed(), v, 1e-5f);
    EXPECT_NEAR(m->GetFallTime(), DT, 1e-7f);
    EXPECT_NEAR(m->GetHeight(), 10 - DT * v, 1e-5f);
    // Setting the same flag again changes nothing; a change resets the fall.
    m->SetFalling(true);
    EXPECT_NEAR(m->GetVerticalSpeed(), v, 1e-5f);
    m->SetFalling(false);
    EXPECT_EQ(m->GetVerticalSpeed(), 0.0f);
    EXPECT_EQ(m->GetFallTime(), 0.0f);
}

TEST_F(GameObjectTest, SpeedRequestedWhileFallingStopsOnLanding)
{
    const RCPtr<TestMover> m = new TestMover(1);
    m->SetHeading(0);
    m->SetSpeed(3);
    m->SetTurnRate(10);
    m->SetFalling(true);
    // A speed request that arrives in mid-air does not take effect: the old speed 3 stays, and a
    // stop is noted for after the landing.
    const PlayerMessage faster("speed", 0, 0, 1, PlayerMessage::SET_SPEED, 8);
    m->SetSpeedFromMessage(faster);
    EXPECT_EQ(m->GetSpeed(), 3.0f);
    EXPECT_TRUE(m->IsStopPending());
    m->UpdatePhysics();
    EXPECT_EQ(m->GetSpeed(), 3.0f);

    // A speed of 1 lies below the bounce limit, so HitGround lands the object. The pending stop is
    // carried out by the next physics step, which clears the speed and the turn rate.
    m->SetVerticalSpeed(1);
    m->HitGround();
    EXPECT_FALSE(m->IsFalling());
    m->UpdatePhysics();
    EXPECT_EQ(m->GetSpeed(), 0.0f);
    EXPECT_EQ(m->GetTurnRate(), 0.0f);
    EXPECT_FALSE(m->IsStopPending());
}

TEST_F(GameObjectTest, BounceOrLand)
{
    struct Case
    {
        float verticalSpeed;
        bool stillFalling;
        float speedAfter;
        int landed;
    };
    // A bounce halves the speed and turns it round, 3 becoming -1.5, and the limit is compared
    // with the size of the speed, so -3 bounces as well. Exactly 2.5 lands: the speed has to
    // exceed the limit to bounce.
    for (const Case c : {Case{3, true, -1.5f, 0}, Case{-3, true, 1.5f, 0}, Case{2.5f, false, 0, 1}, Case{0.5f, false, 0, 1}}) {
        SCOPED_TRACE(c.verticalSpeed);
        const RCPtr<TestMover> m = new TestMover(1);
        m->SetFalling(true);
        // Gives the fall some time, so that the check for 0 below shows a reset. The vertical
        // speed is set last because a change of the falling flag resets it.
        m->UpdateFall(0.1f);
        m->SetVerticalSpeed(c.verticalSpeed);
        m->HitGround();
        EXPECT_EQ(m->IsFalling(), c.stillFalling);
        EXPECT_FLOAT_EQ(m->GetVerticalSpeed(), c.speedAfter);
        EXPECT_EQ(m->GetFallTime(), 0.0f);
        // The hit is reported for a bounce and a landing alike, the landing just for the latter.
        EXPECT_EQ(m->hitGround, 1);
        EXPECT_EQ(m->landed, c.landed);
    }
}

TEST_F(GameObjectTest, CollisionSphereWidensWhileFallingFast)
{
    const RCPtr<TestMover> m = new TestMover(1);
    m->SetOrientation(Orientation());
    m->SetSpeed(3);
    m->SetVerticalSpeed(1);
    // At vertical speed 1 the radius is left as it is, although the object also moves at 3 along
    // the ground.
    EXPECT_EQ(m->GetCollisionSphere()->GetRadius(), 0.5f);
    m->SetVerticalSpeed(4);
    // The factor is the length of the whole velocity: sqrt(3 x 3 + 4 x 4) = 5, so the radius
    // becomes 2.5.
    EXPECT_FLOAT_EQ(m->GetCollisionSphere()->GetRadius(), 0.5f * 5);
}

TEST_F(GameObjectTest, SurroundingsAreGatheredOnlyWhenTheSphereMoves)
{
    const RCPtr<FakeLevel> level = new FakeLevel();
    const RCPtr<TestMover> m = new TestMover(1);
    m->SetOrientation(Orientation(1, 0, 1, 0, 0, 0));
    // Without a level there is nothing to gather from, and the call must cope with that.
    m->RecalcCollisionVolume();
    EXPECT_EQ(level->gathers, 0);

    m->SetLevel(level.GetPtr());
    m->RecalcCollisionVolume();
    m->RecalcCollisionVolume();
    EXPECT_EQ(level->gathers, 1);
    // No tolerance applies here: a shift of a hundred-thousandth is enough for a new gather.
    m->SetHeight(0.00001f);
    m->RecalcCollisionVolume();
    EXPECT_EQ(level->gathers, 2);
    // A reset gathers again at once, though the object has not moved.
    m->ResetShadowAndCollision();
    EXPECT_EQ(level->gathers, 3);
    // Surroundings are refilled, not appended to.
    EXPECT_EQ(m->GetCollisionVolume()->GetHeightPolys().size(), 1u);
}

TEST_F(GameObjectTest, MoversTakeInTheOwnVolumesOfNearbyObjects)
{
    const RCPtr<FakeLevel> level = new FakeLevel();
    const RCPtr<TestMover> mover = new TestMover(1);
    mover->SetLevel(level.GetPtr());
    mover->SetOrientation(Orientation());
    Engine::Instance()->AddGameObject(7, 3, mover);
    struct Other
    {
        int id;
        int state;
        float x;
        bool merged;
    };
    // Objects in states 2, 5 and 9 are left out although they are near, and the one at x = 20 is
    // out of reach. That leaves objects 2 and 6.
    const Other others[] = {{2, 0, 0.5f, true}, {3, 2, 0.5f, false}, {4, 5, 0.5f, false},
                            {5, 9, 0.5f, false}, {6, 19, 0.5f, true}, {7, 0, 20, false}};
    std::vector<RCPtr<TestMover>> held;
    for (const Other& o : others) {
        const RCPtr<TestMover> other = new TestMover(o.id);
        other->SetOrientation(Orientation(o.x, 0, 0, 0, 0, 0));
        // Has to follow SetOrientation, because the top is built from the position at the time of
        // the call.
        other->RecalcOwnCollisionVolume();
        other->SetState(o.state);
        Engine::Instance()->AddGameObject(7, 3, other);
        held.push_back(other);
    }
    // An object of another room is never met.
    const RCPtr<TestMover> elsewhere = new TestMover(20);
    elsewhere->SetOrientation(Orientation(0, 0, 0, 0, 0, 0));
    elsewhere->RecalcOwnCollisionVolume();
    Engine::Instance()->AddGameObject(7, 4, elsewhere);

    mover->RecalcCollisionVolume();
    // Its own surroundings floor at height 0 plus each merged object's top at height 1.
    int expected = 1;
    for (const Other& o : others) {
        expected += o.merged ? 1 : 0;
    }
    const auto& floors = mover->GetCollisionVolume()->GetHeightPolys();
    ASSERT_EQ(static_cast<int>(floors.size()), expected);
    // Starts at 1 because the level's own floor comes first in the list. The others stand at
    // height 0, which puts their tops at 1.
    for (std::size_t i = 1; i < floors.size(); ++i) {
        EXPECT_EQ(floors[i].GetVertex(0).y, 1.0f);
    }
}

TEST_F(GameObjectTest, PlatformsAreRiddenUntilTheyAreErased)
{
    RCPtr<TestPlatform> platform = new TestPlatform(50);
    Engine::Instance()->AddGameObject(7, 3, platform);
    const RCPtr<TestMover> rider = new TestMover(1);
    rider->SetOrientation(Orientation(0, 0.5f, 0, 0, 0, 0));

    rider->SetPlatform(platform.GetPtr());
    EXPECT_EQ(rider->GetPlatform(), platform.GetPtr());
    rider->Update();
    EXPECT_FLOAT_EQ(rider->GetOrientation()->GetX(), 0.5f);

    // A turning platform carries the rider round its centre.
    platform->m_change = Orientation(0, 0, 0, 0, 90, 0);
    // Turning the point (1, 0) by 90 degrees round the platform's centre at the origin takes it to
    // x = 0, z = -1, and the rider's own rotation grows by the same 90.
    rider->GetOrientation()->SetX(1);
    rider->Update();
    EXPECT_NEAR(rider->GetOrientation()->GetX(), 0, 1e-5f);
    EXPECT_NEAR(rider->GetOrientation()->GetZ(), -1, 1e-5f);
    EXPECT_FLOAT_EQ(rider->GetOrientation()->GetYRot(), 90);

    // No floor under the point above the rider: no platform.
    rider->SetOrientation(Orientation(10, 0, 10, 0, 0, 0));
    // The platform's triangle reaches 2 units from the origin, so at (10, 10) the request fails,
    // and it also drops the platform ridden until now.
    rider->SetPlatform(platform.GetPtr());
    EXPECT_EQ(rider->GetPlatform(), nullptr);

    rider->SetOrientation(Orientation());
    rider->SetPlatform(platform.GetPtr());
    Engine::Instance()->EraseGameObject(50);
    // The test gives up its own reference as well. From here on the rider has to answer null, and
    // its update must leave it where it stands.
    platform = nullptr;
    EXPECT_EQ(rider->GetPlatform(), nullptr);
    rider->Update();
    EXPECT_EQ(rider->GetPosition(), Vec3f(0, 0, 0));
}

TEST_F(GameObjectTest, ShadowsRebuildOnlyWhenTheCasterMoves)
{
    const RCPtr<TestMover> m = new TestMover(1);
    EXPECT_EQ(m->GetShadow()->GetCaster(), m.GetPtr());
    auto* shadow = new CountingShadow();
    m->SetShadow(shadow);
    m->SetOrientation(Orientation(1, 2, 3, 0, 0, 0));
    m->DrawShadow();
    m->DrawShadow();
    // The second draw reuses the first one's shadow, so two draws cost one rebuild.
    EXPECT_EQ(shadow->rebuilds, 1);
    EXPECT_EQ(shadow->draws, 2);
    m->SetHeight(2.00001f);
    m->DrawShadow();
    EXPECT_EQ(shadow->rebuilds, 2);
    // Invalidating and resetting each force one rebuild at the next draw without any movement,
    // which takes the count from 2 to 4.
    shadow->Invalidate();
    m->DrawShadow();
    m->ResetShadowAndCollision();
    m->DrawShadow();
    EXPECT_EQ(shadow->rebuilds, 4);
    // Size 0 switches the shadow off: the draw count stays at the 5 draws made before.
    m->SetShadowSize(0);
    m->DrawShadow();
    EXPECT_EQ(shadow->draws, 5);
}

// A caster's shadow reaches beyond its collision sphere, and so beyond the surroundings gathered
// for its collisions: it is cut on all the floor under its square all the same.
TEST_F(GameObjectTest, AShadowWiderThanItsCastersSphereLiesOnEveryTileUnderIt)
{
    const RCPtr<TiledLevel> level = new TiledLevel();
    struct Case
    {
        const char* what;
        Vec3f at;
        float size;
    };
    // Each square stays within the floor's -8 to 8, so no area is lost at its edge. In the first
    // case the caster's sphere of radius 0.5 meets one tile, an area of 4, while a full square of
    // half side 3 covers 36.
    const Case cases[] = {
        {"on a tile's middle, a square of nine tiles", Vec3f(1, 0, 1), 3.0f},
        {"on four tiles' corner", Vec3f(0, 0, 0), 2.0f},
        {"on two tiles' edge, the corners far off", Vec3f(0, 0, 1), 2.5f},
        {"raised a quarter of the way to no shadow, the square shrunk", Vec3f(-3, 2.5f, 3), 4.0f},
    };
    Engine::Instance()->SetConfigValue("shadow_max_height", "10");
    // Called after the value is set, so that the shadows take up the new height.
    Shadow::LoadConfig();
    for (const Case& c : cases) {
        const RCPtr<TestMover> m = new TestMover(1);
        m->SetLevel(level.GetPtr());
        m->SetShadowSize(c.size);
        m->SetOrientation(Orientation(c.at.x, c.at.y, c.at.z, 0, 0, 0));
        m->RecalcCollisionVolume();
        m->DrawShadow();
        const auto* shadow = dynamic_cast<const BasicShadow*>(m->GetShadow());
        ASSERT_NE(shadow, nullptr);
        // Half the side of the square, shrunk by the shadow's own alpha. Reading alpha back keeps
        // the raised case free of an assumed fade.
        const double half = shadow->GetAlpha() * c.size;
        EXPECT_NEAR(TovuTest::ShadowArea(*shadow), 4.0 * half * half, 1e-3) << c.what;
        // Without this a shadow that had vanished would pass, since an area of 0 would match a
        // square of 0.
        EXPECT_GT(half, 0.0) << c.what;
    }
}

TEST_F(GameObjectTest, ShadowOutlivingItsCasterDoesNotPointBack)
{
    RCPtr<Shadow> shadow;
    {
        const RCPtr<TestMover> m = new TestMover(1);
        // The mover's reference ends with this block while the shadow lives on, so the link back
        // to the caster has to be cleared by then.
        shadow = m->GetShadow();
    }
    EXPECT_EQ(shadow->GetCaster(), nullptr);
}

TEST_F(GameObjectTest, DrawnOnlyInsideTheFrustum)
{
    Matrix identity;
    identity.SetIdentity();
    Matrix projection = identity;
    // Scaling by 0.1 maps -10 to 10 onto the clip range -1 to 1 on each axis, so the frustum is a
    // box round the origin. At x = 30 the sphere of radius 0.5 lies well outside.
    projection[0] = projection[5] = 0.1f;
    projection[10] = -0.1f;
    Frustum::Instance()->SetPlanes(projection, identity);
    const RCPtr<TestMover> m = new TestMover(1);
    m->SetOrientation(Orientation(0, 0, 0, 0, 0, 0));
    m->DrawIfInFrustum(*Frustum::Instance());
    EXPECT_TRUE(m->WasDrawn());
    m->SetOrientation(Orientation(30, 0, 0, 0, 0, 0));
    m->DrawIfInFrustum(*Frustum::Instance());
    // The flag tells of the latest attempt, so a draw that is skipped has to clear it.
    EXPECT_FALSE(m->WasDrawn());
    EXPECT_EQ(m->draws, 1);
}

} // namespace

TEST_F(GameObjectTest, RegisteringAnObjectTellsTheCurrentState)
{
    // Logs the ids in the order in which the engine reports them.
    struct AddedLog : EngineState {
        void OnGameObjectAdded(const RCPtr<MessageRecipient>& object) override { ids.push_back(object->GetId()); }
        std::vector<int> ids;
    };
    const RCPtr<AddedLog> state = new AddedLog;
    Engine::Instance()->AddState("added-log", state.GetPtr());
    // The state must be the current one before the objects are added, since the notice goes to the
    // current state.
    Engine::Instance()->ChangeState("added-log", StateChange::NOW_FADE_IN);
    const RCPtr<TestMover> first = new TestMover(11);
    const RCPtr<TestMover> second = new TestMover(12);
    Engine::Instance()->AddGameObject(7, 3, first);
    // Another room than the first object's: the notice does not depend on the room.
    Engine::Instance()->AddGameObject(7, 4, second);
    EXPECT_EQ(state->ids, (std::vector<int>{11, 12}));
}
