/*
 * Exercises game characters end to end: choice of animation, leaning, jumping, messages, death and
 * fading, room entry, shadows, steering, behaviours, and loading and saving. A fake mesh records
 * the animation it is asked for, so a test sets speed or state, runs an update and reads the
 * result back. A small level and a crate stand in for the world where a shadow needs something to
 * fall on. Updates take their time step from the one Engine instance, which the fixture's clock
 * drives. That instance is shared, so tests that register objects or a sound player with it remove
 * them at the end.
 */
#include "core/files/File.h"
#include "core/messages/Message.h"
#include "render/models/Character.h"
#include "scene/shadows/BasicShadow.h"
#include "world/objects/GameObjectLevel.h"
#include "runtime/BassSoundPlayer.h"
#include "runtime/Engine.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "support/CollisionShapes.h"
#include "support/EngineTesting.h"
#include "support/ShadowArea.h"
#include "support/FakeAudioLayer.h"
#include "world/characters/Behaviour.h"
#include "world/characters/CharacterGameObject.h"
#include "world/characters/CharacterList.h"
#include "world/characters/ControlStyleJoystick.h"
#include "world/characters/HeadingSmoother.h"
#include "world/characters/Npc.h"
#include "world/objects/PlayerMessage.h"
#include "world/camera/SimpleTargetCamera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Tovu;
using TovuTest::FloorAt;
using TovuTest::PlaneTri;

namespace
{

// Expected values below are worked out from this step: a lean of 50 degrees a second moves 50 x
// 0.025 = 1.25 an update, and a heading closes 4.5 x 0.025 = 0.1125 of its gap.
constexpr float DT = 0.025f;

// A mesh that plays nothing: it notes the animation asked for. One-shots (jump, pain, death)
// last three updates and then stand again, as a real character's do.
class FakeCharacter : public Character
{
public:
    // A clone starts afresh, with "none" playing and no draws counted; it takes over nothing of
    // this one's progress.
    RCPtr<Character> Clone() const override { return new FakeCharacter; }
    bool Load(File*) override { return true; }
    void Draw() const override { ++draws; }
    void Update() override
    {
        // The order of the test matters: while an animation repeats, the count is not touched. A
        // one-shot starts at 3 and goes 2, 1, 0, so it is the third update that puts "stand" in
        // its place.
        if (!repeating && --framesLeft <= 0) {
            Play("stand", true);
        }
    }
    void SetAnimPain() override { Play("paina", false); }
    void SetAnimDeath() override { Play("deatha", false); }
    void SetAnimStand() override { Play("stand", true); }
    void SetAnimWalk() override { Play("walk", true); }
    void SetAnimRun() override { Play("run", true); }
    void SetAnimJump() override { Play("jump", false); }
    void SetAnimTurn() override { Play("turn", true); }
    bool IsAnimRepeating() const override { return repeating; }
    bool IsAnimFreezing() const override { return false; }
    std::string GetAnimationName(int) const override { return playing; }
    int GetAnimationIndex(const std::string&) const override { return 0; }

    std::string playing = "none";
    bool repeating = true;
    int framesLeft = 0;
    mutable int draws = 0;

private:
    // Each call restarts the countdown, even for the name already playing, so a caller that asked
    // for the same one-shot every frame would keep it from ending.
    void Play(const std::string& name, const bool repeats)
    {
        playing = name;
        repeating = repeats;
        framesLeft = 3;
    }
};

// A character whose moving volume the test fills.
class TestCharacter : public Npc
{
public:
    TestCharacter()
    {
        mesh = new FakeCharacter;
        // The list gets a second counted pointer to the same fake, so what the character asks of
        // its mesh can be read through the member.
        AddMesh(RCPtr<Character>(mesh.GetPtr()));
        SetOrientation(Orientation());
    }
    // Puts the triangle straight into the volume the character moves against, with no level to
    // gather it from; a test has to do this before the move it wants to influence.
    void Add(const CollisionTri& tri) { m_movingVolume.AddTri(tri); }

    RCPtr<FakeCharacter> mesh;
};

// A level whose room is one floor at height 0 round the origin.
class FloorLevel : public GameObjectLevel
{
public:
    // This id and the room id below are the 7 and 3 under which the shadow test registers its
    // objects with the engine; change them together.
    int GetId() const override { return 7; }
    int GetCurrentRoomId() const override { return 3; }
    // The sphere asked about is ignored: the floor is handed out wherever the character stands.
    void CollectCollisionVolume(CollisionVolume* out, const BoundingSphere&) const override
    {
        out->AddTri(FloorAt(0));
    }
};

// A crate on that floor: its top, x and z from -1 to 1 at height 1, is a floor to movers.
class Crate : public VisibleGameObject
{
public:
    explicit Crate(const int id)
    {
        SetId(id);
        const Vec3f up(0, 1, 0);
        // The square is split along the diagonal from (-1, -1) to (1, 1); the up vector is passed
        // with both halves so that they face the same way.
        m_ownVolume.AddTri(TovuTest::Facing(Vec3f(-1, 1, -1), Vec3f(1, 1, -1), Vec3f(1, 1, 1), up));
        m_ownVolume.AddTri(TovuTest::Facing(Vec3f(-1, 1, -1), Vec3f(1, 1, 1), Vec3f(-1, 1, 1), up));
    }
    void Draw() override {}
    BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    // The sphere stays round the origin because the crate is not moved; a test that placed it
    // elsewhere would need this to do something.
    void UpdateBoundingSphere(const Matrix&) override {}
    const char* GetTypeName() const override { return "crate"; }
    bool Save(File&) const override { return true; }

private:
    // The top's corners lie sqrt(1 + 0.25 + 1) = 1.5 from this centre, so the radius just reaches
    // them. A smaller one would leave part of the top outside.
    BoundingSphere m_sphere{Vec3f(0, 0.5f, 0), 1.5f};
};

class CharacterTest : public TovuTest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SetFrameTime(DT);
    }

    // The step is the gap between the last two times set, so the first call lays down a new base
    // and the second goes dt beyond it. The step then holds for any number of updates until the
    // time is set again.
    void SetFrameTime(const float dt)
    {
        Engine::Instance()->SetTime(now += 1.0);
        Engine::Instance()->SetTime(now += dt);
    }
};

// The cases pin the limits: 3.5 still walks and anything above runs, going backwards counts by its
// size, and a speed as small as 0.00001 counts as standing. The fake starts at "none", so "stand"
// has to have been asked for.
TEST_F(CharacterTest, AnimationFollowsSpeedAndTurnRate)
{
    struct Case
    {
        float speed, turnRate;
        const char* animation;
    } cases[] = {
        {3.5f, 0, "walk"}, {3.51f, 0, "run"}, {-1, 0, "walk"}, {0, 20, "turn"}, {0, 0, "stand"}, {0.00001f, 0, "stand"},
    };
    for (const Case& c : cases) {
        TestCharacter character;
        character.SetSpeed(c.speed);
        character.SetTurnRate(c.turnRate);
        character.UpdatePhysics();
        EXPECT_EQ(character.mesh->playing, c.animation) << c.speed << " turning " << c.turnRate;
    }

    // Without meshes the choice runs as if every animation repeated.
    CharacterGameObject bare;
    bare.SetSpeed(2);
    bare.UpdatePhysics();
    EXPECT_TRUE(bare.GetMeshes().empty());
}

TEST_F(CharacterTest, OneShotAnimationsPlayToTheirEnd)
{
    TestCharacter character;
    character.SetAnimJump();
    // This speed calls for walking from the first update on, but the jump does not repeat and so
    // is left alone until the fake has gone back to "stand".
    character.SetSpeed(2);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        character.UpdatePhysics();
        seen.push_back(character.mesh->playing);
    }
    // The jump ends within the third update; walking starts on the next.
    EXPECT_THAT(seen, testing::ElementsAre("jump", "jump", "stand", "walk", "walk"));
}

TEST_F(CharacterTest, LeansIntoTurnsAndBack)
{
    TestCharacter character;
    character.SetTurnRate(10);
    std::vector<float> leans;
    for (int i = 0; i < 10; ++i) {
        character.UpdateLean();
        leans.push_back(character.GetLean());
    }
    // 50 degrees a second toward -10, which it may pass by one step.
    EXPECT_FLOAT_EQ(leans[0], -1.25f);
    // Four updates of 1.25 make 5; the eighth reaches -10, and a ninth may still be taken if
    // rounding leaves the sum just short. Hence the lower bound of -11.25 below.
    EXPECT_FLOAT_EQ(leans[3], -5.0f);
    EXPECT_LE(leans.back(), -10.0f + 1e-4f);
    EXPECT_GE(leans.back(), -11.25f);

    character.SetTurnRate(-10);
    character.UpdateLean();
    EXPECT_GT(character.GetLean(), leans.back());

    // A slow turn brings it back, snapping to upright within 0.1.
    character.SetTurnRate(3);
    // The lean is at most 10 degrees here after the step back, which takes 8 updates of 1.25; 12
    // leave room to spare. The check inside the loop catches a lean that swings past upright on
    // its way.
    for (int i = 0; i < 12; ++i) {
        character.UpdateLean();
        ASSERT_LE(character.GetLean(), 0.0f);
    }
    EXPECT_EQ(character.GetLean(), 0.0f);

    // With this step an update moves exactly 50 x 0.02 = 1 degree, so the lean goes 1, 2 and back
    // 1, 0, landing on upright without help from the snap.
    SetFrameTime(0.02f);
    character.SetTurnRate(-10);
    character.UpdateLean();
    character.UpdateLean();
    EXPECT_FLOAT_EQ(character.GetLean(), 2.0f);
    character.SetTurnRate(0);
    character.UpdateLean();
    EXPECT_FLOAT_EQ(character.GetLean(), 1.0f);
    character.UpdateLean();
    EXPECT_EQ(character.GetLean(), 0.0f) << "not 0 past upright";
}

TEST_F(CharacterTest, JumpsAsFarAsTheHeadRoomAllows)
{
    const auto audio = std::make_shared<TovuTest::FakeAudioLayer>();
    // The test keeps its own pointer to the fake layer, so it can read the calls the player makes
    // on it.
    Engine::Instance()->SetSoundPlayer(new BassSoundPlayer(audio));
    // The sphere (radius 0.8) sits 0.9 above the feet; a ceiling at h faces down on it.
    struct Case
    {
        const char* what;
        // The head's top is 0.9 + 0.8 = 1.7 above the feet. A full lift of 1 therefore needs 2.7
        // of room and a half lift 2.2, so 2.5 allows only 0.5 and 2.0 nothing. A ceiling of 0
        // means there is none.
        float ceiling;
        bool falling;
        float lift;
    } cases[] = {
        {"open sky", 0, false, 1.0f},
        {"ceiling between 2.2 and 2.7", 2.5f, false, 0.5f},
        {"ceiling below 2.2", 2.0f, false, 0},
        {"already falling", 0, true, 0},
    };
    for (const Case& c : cases) {
        TestCharacter character;
        if (c.ceiling > 0) {
            character.Add(PlaneTri(Vec3f(0, c.ceiling, 0), Vec3f(1, 0, 0), Vec3f(0, 0, 1), Vec3f(0, -1, 0)));
        }
        character.SetFalling(c.falling);
        // Empties the record, so that the calls taken after the jump are the jump's own.
        audio->TakeCalls();
        character.Jump();
        EXPECT_FLOAT_EQ(character.GetHeight(), c.lift) << c.what;
        const std::vector<std::string> calls = audio->TakeCalls();
        const bool jumped = c.lift > 0;
        // A character that was falling beforehand says nothing about the jump through this flag,
        // so that case is judged by height, sound and animation.
        if (!c.falling) {
            EXPECT_EQ(character.IsFalling(), jumped) << c.what;
        }
        // "wav_jump" is loaded once and then only played.
        const bool played = std::any_of(calls.begin(), calls.end(),
                                        [](const std::string& call) { return call.rfind("Play ", 0) == 0; });
        EXPECT_EQ(played, jumped) << c.what;
        // The file name shows up only in the calls that load the sound, so this holds for the
        // first jump alone. The open sky case has to stay first in the table.
        if (c.ceiling == 0 && !c.falling) {
            EXPECT_THAT(calls, testing::Contains(testing::HasSubstr("button118.wav"))) << c.what;
        }
        EXPECT_EQ(character.mesh->playing == "jump", jumped) << c.what;
    }
    // The engine outlives the test, so the fake player must not be left in it for the next one.
    Engine::Instance()->SetSoundPlayer(nullptr);
}

TEST_F(CharacterTest, PlayerMessages)
{
    struct Case
    {
        const char* what;
        // Codes above 10000 are commands and are not stored as a state, even when they come in a
        // plain message; 10000 itself still is one.
        int code;
        bool player;
        float speed, turnRate;
        int state;
        bool falling;
    } cases[] = {
        {"jump", 10001, true, 0, 0, 0, true},
        {"speed", 10002, true, 3, 0, 0, false},
        {"turn rate", 10003, true, 0, 3, 0, false},
        {"other player code", 10004, true, 0, 0, 0, false},
        {"speed without a value", 10002, false, 0, 0, 0, false},
        {"a state", 7, false, 0, 0, 7, false},
        {"10000 is a state", 10000, false, 0, 0, 10000, false},
    };
    for (const Case& c : cases) {
        TestCharacter character;
        if (c.player) {
            // The last argument, 3, is the value carried along; it ends up as the speed or the
            // turn rate depending on the code.
            character.ReceiveMessage(PlayerMessage("m", 0, 1, 2, c.code, 3));
        } else {
            character.ReceiveMessage(Message("m", 0, 1, 2, c.code));
        }
        EXPECT_EQ(character.GetSpeed(), c.speed) << c.what;
        EXPECT_EQ(character.GetTurnRate(), c.turnRate) << c.what;
        EXPECT_EQ(character.GetState(), c.state) << c.what;
        EXPECT_EQ(character.IsFalling(), c.falling) << c.what;
    }
}

TEST_F(CharacterTest, DyingFadesOutThroughTheEnginesQueue)
{
    Engine* engine = Engine::Instance();
    RCPtr<TestCharacter> npc = new TestCharacter;
    npc->SetId(40);
    engine->AddGameObject(1, 1, RCPtr<MessageRecipient>(npc.GetPtr()));
    // Due after one second, well before the fade, so the loop would see state 33 if the death left
    // this message in the queue.
    engine->SendGameMessage(new Message("earlier", 1.0f, 40, 40, 33));
    npc->Die();
    EXPECT_EQ(npc->GetState(), GameObject::STATE_DYING);
    EXPECT_EQ(npc->mesh->playing, "deatha");
    EXPECT_EQ(npc->GetOwnCollisionVolume(), nullptr);

    // -1 stands for "not seen yet". If a state never comes, the value stays and the checks after
    // the loop fail.
    double fadeAt = -1;
    double goneAt = -1;
    float alphaAtFourSeconds = -1;
    float alphaAtEnd = -1;
    // 330 frames are 11 seconds, one more than the death should take; the loop stops early once
    // the character is removed.
    for (int frame = 1; frame <= 330 && goneAt < 0; ++frame) {
        RunFrame();
        const double t = frame / 30.0;
        if (npc->GetState() == GameObject::STATE_FADING && fadeAt < 0) {
            fadeAt = t;
        }
        if (npc->GetState() == GameObject::STATE_REMOVED) {
            goneAt = t;
            alphaAtEnd = npc->GetAlpha();
        }
        ASSERT_NE(npc->GetState(), 33) << "messages queued before the death are dropped";
        npc->Draw();
        // The window is half a frame to either side, so a single frame fits it.
        if (fadeAt > 0 && std::abs(t - fadeAt - 4.0) < 0.5 / 30) {
            alphaAtFourSeconds = npc->GetAlpha();
        }
    }
    EXPECT_NEAR(fadeAt, 5.0, 1.5 / 30);
    EXPECT_NEAR(goneAt, 10.0, 1.5 / 30);
    // Fading runs from second 5 to second 10, so after 4 of its 5 seconds 1 - 4/5 = 0.2 is left.
    EXPECT_NEAR(alphaAtFourSeconds, 0.2f, 0.02f);
    EXPECT_LT(alphaAtEnd, 0.02f);
    EXPECT_GE(alphaAtEnd, 0.0f);
    engine->ClearGameObjects();
}

TEST_F(CharacterTest, EnteringTheRoomRestoresAndHurtsOncePerContact)
{
    Engine* engine = Engine::Instance();
    TestCharacter npc;
    npc.SetId(41);
    npc.Die();
    npc.SetOrientation(Orientation(5, 0, 5, 0, 0, 0));
    // The death has queued its two later steps, fading and removal. Entering the room must take
    // both back, or the restored character would still vanish.
    ASSERT_EQ(engine->GetMessageQueue().GetSize(), 2);
    npc.OnEnterRoom();
    EXPECT_EQ(engine->GetMessageQueue().GetSize(), 0);
    EXPECT_EQ(npc.GetState(), 0);
    // No initial orientation was set, so the character returns to the origin from (5, 0, 5).
    EXPECT_EQ(npc.GetPosition(), Vec3f(0, 0, 0));
    EXPECT_EQ(npc.GetAlpha(), 1.0f);

    CharacterGameObject player;
    npc.OnPlayerCollision(&player);
    EXPECT_GT(player.GetPainTime(), 0.0f);
    EXPECT_EQ(player.GetTint()[1], 0.0f);
    // Puts the pain time back to 0 by hand, so a value above 0 after the next collision can only
    // come from a new hurt.
    player.SetTint(0, 1, 1, 1);
    npc.OnPlayerCollision(&player);
    EXPECT_EQ(player.GetPainTime(), 0.0f) << "one hurt a contact";
    // A null player marks the end of the contact.
    npc.OnPlayerCollision(nullptr);
    npc.OnPlayerCollision(&player);
    EXPECT_GT(player.GetPainTime(), 0.0f) << "a new contact hurts again";

    // Held in place it hurts no one.
    player.SetTint(0, 1, 1, 1);
    // Ends the contact first; otherwise the missing hurt could be put down to the old contact and
    // not to the held state.
    npc.OnPlayerCollision(nullptr);
    npc.SetState(GameObject::STATE_HELD);
    npc.OnPlayerCollision(&player);
    EXPECT_EQ(player.GetPainTime(), 0.0f);
}

// A character's shadow falls on what it moves among as well as on the room: on the top of a
// crate beside it, unless the crate is gone.
TEST_F(CharacterTest, AShadowFallsOnTheTopOfACrateBesideItAsOnTheFloor)
{
    Engine* engine = Engine::Instance();
    engine->SetConfigValue("shadow_max_height", "10");
    // Reads the value set just above, so the two lines cannot change places.
    Shadow::LoadConfig();
    const RCPtr<FloorLevel> level = new FloorLevel();
    struct Case
    {
        const char* what;
        int crateState;
        // The half-side is 0.9 x 1.5 = 1.35, so the shadow starts at x = 1.5 - 1.35 = 0.15 and
        // covers 1 - 0.15 = 0.85 of the top. In z it would reach 1.35 but ends at the crate's
        // edges, which gives 2.
        double onTheCrate;
    };
    // A unit up, the shadow's half-side is 0.9 x 1.5 round x = 1.5: x from 0.15 over the crate's
    // top to its edge at 1, z from -1 to 1 on it.
    const Case cases[] = {
        {"a crate standing", 0, 0.85 * 2.0},
        {"a crate removed", GameObject::STATE_REMOVED, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RCPtr<TestCharacter> npc = new TestCharacter();
        npc->SetId(1);
        npc->SetLevel(level.GetPtr());
        npc->SetShadowSize(1.5f);
        npc->SetOrientation(Orientation(1.5f, 1, 0, 0, 0, 0));
        const RCPtr<Crate> crate = new Crate(2);
        crate->SetState(c.crateState);
        engine->AddGameObject(7, 3, npc);
        engine->AddGameObject(7, 3, crate);
        npc->DrawShadow();
        const auto* shadow = dynamic_cast<const BasicShadow*>(npc->GetShadow());
        ASSERT_NE(shadow, nullptr);
        // The shadow is looked up 0.04 above the surface it falls on: 1.04 for the crate's top,
        // 0.04 for the floor.
        EXPECT_NEAR(TovuTest::ShadowAreaAt(*shadow, 1.04f), c.onTheCrate, 1e-3);
        EXPECT_NEAR(TovuTest::ShadowAreaAt(*shadow, 0.04f), 2.7 * 2.7, 1e-3) << "all the square on the floor";
        // Both cases use the same ids, so the first crate must be gone before the second case adds
        // its own.
        engine->ClearGameObjects();
    }
}

TEST_F(CharacterTest, HeadingSmootherTurnsTheShortWay)
{
    struct Case
    {
        // Angles may lie outside -180 to 180: from -350 to 350 is 700 degrees, which less two
        // whole turns is -20, hence direction -1 with 20 left.
        float from, target;
        float direction;
        // Degrees between the heading and the target the short way.
        float left = 0.0f;
    } cases[] = {
        {-170, 170, -1, 20}, {170, -170, 1, 20}, {-350, 350, -1, 20}, {350, -350, 1, 20}, {0, 90, 1, 90},
        {10, 10.5f, 0},
        // Less than a degree apart across a whole turn: no endless creeping.
        {359.5f, 0, 0}, {212.5f, -147.0f, 0},
    };
    for (const Case& c : cases) {
        CharacterGameObject character;
        character.SetOrientation(Orientation(0, 0, 0, 0, c.from, 0));
        HeadingSmoother smoother;
        smoother.SetTarget(c.target);
        smoother.Update(&character);
        EXPECT_EQ(character.GetHeading(), c.target) << c.from << " to " << c.target;
        // The heading reads as the target at once, while the rotation follows in steps; the step
        // is therefore measured on the orientation. With 20 degrees left it is 2.25, with 90 left
        // 10.125.
        const float step = character.GetOrientation()->GetYRot() - c.from;
        if (c.direction == 0) {
            EXPECT_EQ(step, 0.0f);
        } else {
            EXPECT_GT(step * c.direction, 0.0f) << c.from << " to " << c.target;
            // 4.5 x dt of the degrees left.
            EXPECT_NEAR(std::fabs(step), 4.5f * DT * c.left, 1e-3f) << c.from << " to " << c.target;
        }
    }
}

TEST_F(CharacterTest, StickWalksAlongItsHeading)
{
    RCPtr<CharacterGameObject> player = new CharacterGameObject;
    player->SetOrientation(Orientation());
    RCPtr<SimpleTargetCamera> camera = new SimpleTargetCamera;
    camera->SetOrientation(Orientation());
    ControlStyleJoystick style;
    style.SetPlayer(player);
    style.SetCamera(camera);
    style.OnJoystickX(1);
    style.OnJoystickY(0);
    style.Update();
    // The style only steers; the position changes here. With the default camera, the stick pushed
    // fully along x sends the player towards negative x.
    player->UpdatePhysics();
    EXPECT_LT(player->GetPosition().x, 0.0f);
    EXPECT_NEAR(player->GetPosition().z, 0.0f, 1e-5f);
}

TEST_F(CharacterTest, BehavioursAreHeldWhileTheyRun)
{
    // A behaviour that hands its Npc another one and is dropped by the game meanwhile.
    struct Switching : Behaviour {
        RCPtr<Behaviour> next;
        int runs = 0;
        void Update() override
        {
            ++runs;
            if (next) {
                // This replaces the running behaviour from inside its own Update, and the line
                // after it still writes to a member. The Npc must hold a reference until the call
                // returns, since the test has dropped its own by then.
                GetCharacter()->SetBehaviour(next.GetPtr());
            }
            next = nullptr;
        }
    };
    struct Counting : Behaviour {
        int runs = 0;
        int activations = 0;
        void Update() override { ++runs; }
        void OnActivated() override { ++activations; }
    };
    TestCharacter npc;
    RCPtr<Counting> second = new Counting;
    {
        RCPtr<Switching> first = new Switching;
        first->next = second.GetPtr();
        npc.SetBehaviour(first.GetPtr());
        EXPECT_EQ(first->GetCharacter(), &npc);
    }
    npc.Update();
    EXPECT_EQ(npc.GetBehaviour(), second.GetPtr());
    EXPECT_EQ(second->activations, 1);
    for (int i = 0; i < 3; ++i) {
        npc.Update();
    }
    // Three runs for the three updates of the loop: the update that made the switch did not run
    // the new behaviour as well.
    EXPECT_EQ(second->runs, 3);

    // Dying and fading Npcs stand still and run no behaviour.
    npc.SetSpeed(2);
    npc.SetState(GameObject::STATE_DYING);
    npc.Update();
    EXPECT_EQ(second->runs, 3);
    EXPECT_EQ(npc.GetSpeed(), 0.0f);

    // An Npc that goes while the game keeps its behaviour leaves no pointer behind.
    {
        TestCharacter shortLived;
        // Takes the behaviour over from the first Npc. The closing brace destroys the new owner,
        // which has to clear the pointer back to itself.
        shortLived.SetBehaviour(second.GetPtr());
    }
    EXPECT_EQ(second->GetCharacter(), nullptr);
}

// The shipped solid, in the test's data root.
void CopyShippedSolid(const TovuTest::TempDir& folder)
{
    namespace fs = std::filesystem;
    const fs::path scene = fs::path(TOVU_TEST_DATA_DIR).parent_path().parent_path() / "data" / "scene";
    std::ifstream in(scene / "coll_hex2.leaf", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // A file that did not open also gives an empty stream and is caught here. ASSERT macros return
    // from the enclosing function, which is why this helper returns void.
    ASSERT_FALSE(bytes.str().empty());
    folder.Write("coll_hex2.leaf", bytes.str());
    RegisterSceneComponentTypes();
}

std::string NpcBody(const std::string& spheres)
{
    // In order: no meshes, position 1 2 3, rotation 0 45 0, initial state 4, damage 0.5, the
    // solid's name, the spheres, and the shadow size 0.9. The spheres argument brings its own
    // count and must end with a newline.
    return "0\n1\n2\n3\n0\n45\n0\n4\n0.5\ncoll_hex2.leaf\n" + spheres + "0.9\n";
}

TEST_F(CharacterTest, NpcBodyRoundTrip)
{
    CopyShippedSolid(Folder());
    // Each sphere is radius, y offset, x offset.
    Folder().Write("npc.txt", NpcBody("2\n0.6\n1.0\n0.2\n0.7\n1.1\n0.3\n"));
    File in(false, File::IMPL_DATA);
    ASSERT_TRUE(in.OpenRead("npc.txt"));
    Npc npc;
    ASSERT_TRUE(npc.Load(in));
    EXPECT_EQ(npc.GetPosition(), Vec3f(1, 2, 3));
    EXPECT_EQ(npc.GetInitialOrientation().GetYRot(), 45.0f);
    EXPECT_EQ(npc.GetInitialState(), 4);
    EXPECT_EQ(npc.GetState(), 0) << "the initial state waits for the room";
    EXPECT_EQ(npc.GetPlayerDamage(), 0.5f);
    EXPECT_EQ(npc.GetShadowSize(), 0.9f);
    // The last sphere wins.
    EXPECT_EQ(npc.GetSphereRadius(), 0.7f);
    EXPECT_EQ(npc.GetSphereYOffset(), 1.1f);
    EXPECT_EQ(npc.GetSphereXOffset(), 0.3f);
    ASSERT_NE(npc.GetOwnCollisionVolume(), nullptr);
    // The prism's 4 top triangles are floors, its sides and bottom walls.
    EXPECT_EQ(npc.GetOwnCollisionVolume()->GetHeightPolys().size(), 4u);
    // A top of 4 triangles has 6 corners, so there are 6 sides of 2 triangles each: 12, and 4 for
    // the bottom.
    EXPECT_EQ(npc.GetOwnCollisionVolume()->GetWalls().size(), 16u);
    // The Npc's position raised by 0.8, a point inside the prism. A wall faces outwards if its
    // normal points the same way as the line from here to its centroid.
    const Vec3f middle(1, 2.8f, 3);
    for (const CollisionTri& wall : npc.GetOwnCollisionVolume()->GetWalls()) {
        EXPECT_GT(wall.GetNormal().DotProduct(GetCentroid(wall) - middle), 0.0f) << "the prism faces outwards";
    }

    // The saved text is expected to hold neither this state nor the 4 that was loaded, but 0.
    npc.SetState(7);
    File out(false, File::IMPL_STD);
    ASSERT_TRUE(out.OpenWrite(Folder().File("saved.txt"), 0, {.useRoot = false}));
    ASSERT_TRUE(npc.Save(out));
    // Closing comes before reading back, so that all of the text has reached the disk.
    ASSERT_TRUE(out.Close());
    const std::string saved = Folder().Read("saved.txt");
    EXPECT_THAT(saved, testing::HasSubstr("// NPC initial state\n0\n"));
    EXPECT_THAT(saved, testing::HasSubstr("// No of bounding spheres\n1\n"));
    EXPECT_THAT(saved, testing::HasSubstr("// collision vol name\ncoll_hex2.leaf\n"));

    // A solid-less Npc is saved with the shipped prism, which it then has.
    Npc bare;
    File bareOut(false, File::IMPL_STD);
    ASSERT_TRUE(bareOut.OpenWrite(Folder().File("bare.txt"), 0, {.useRoot = false}));
    ASSERT_TRUE(bare.Save(bareOut));
    ASSERT_TRUE(bareOut.Close());
    File back(false, File::IMPL_STD);
    ASSERT_TRUE(back.OpenRead(Folder().File("bare.txt"), {.useRoot = false}));
    Npc reloaded;
    ASSERT_TRUE(reloaded.Load(back));
    EXPECT_EQ(reloaded.GetInitialState(), 0);
    EXPECT_EQ(reloaded.GetSphereRadius(), 0.8f);
    EXPECT_EQ(reloaded.GetOwnCollisionVolume()->GetWalls().size(), 16u);
}

TEST_F(CharacterTest, NpcBodyLoadErrors)
{
    CopyShippedSolid(Folder());
    const std::string head = "0\n1\n2\n3\n0\n45\n0\n";
    struct Case
    {
        // Most bodies are the valid text cut off one item later than the one before, so the
        // message must name the first item missing. Two others carry a name that cannot be found.
        const char* body;
        const char* error;
    } cases[] = {
        {"", "Expected number of meshes."},
        {"1\n", "Expected mesh name."},
        {"1\nnobody\n", "Bad mesh name: nobody"},
        {"0\n1\n2\n", "Failed to load NPC orientation."},
        {"0\n1\n2\n3\n0\n45\n0\n", "Expected NPC initial state."},
        {"0\n1\n2\n3\n0\n45\n0\n4\n", "Expected NPC player damage."},
        {"0\n1\n2\n3\n0\n45\n0\n4\n0.5\n", "Expected collision volume name."},
        {"0\n1\n2\n3\n0\n45\n0\n4\n0.5\nmissing.leaf\n", "Bad collision volume name."},
        {"0\n1\n2\n3\n0\n45\n0\n4\n0.5\ncoll_hex2.leaf\n", "Expected number of bounding spheres."},
        {"0\n1\n2\n3\n0\n45\n0\n4\n0.5\ncoll_hex2.leaf\n1\n0.5\n1\n", "Failed to load bounding sphere."},
        {"0\n1\n2\n3\n0\n45\n0\n4\n0.5\ncoll_hex2.leaf\n0\n", "Expected shadow radius."},
    };
    for (const Case& c : cases) {
        Folder().Write("bad.txt", c.body);
        File in(false, File::IMPL_DATA);
        ASSERT_TRUE(in.OpenRead("bad.txt"));
        Npc npc;
        // Only the load runs between starting and ending the capture, so the text checked is what
        // the load printed.
        testing::internal::CaptureStdout();
        const bool loaded = npc.Load(in);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(loaded) << c.error;
        EXPECT_THAT(console, testing::HasSubstr(c.error));
    }

    // A mesh count of 0 and a sphere count of 0 load, with the default sphere.
    Folder().Write("plain.txt", NpcBody("0\n"));
    File in(false, File::IMPL_DATA);
    ASSERT_TRUE(in.OpenRead("plain.txt"));
    Npc npc;
    EXPECT_TRUE(npc.Load(in));
    EXPECT_EQ(npc.GetSphereRadius(), 0.8f);
}

TEST_F(CharacterTest, CharacterListIndexesOutsideGiveNothing)
{
    CharacterList list;
    EXPECT_TRUE(list.AddCharacter("nobody"));
    ASSERT_NE(list.GetCharacter(0), nullptr);
    EXPECT_TRUE(list.GetCharacter(0)->GetMeshes().empty());
    EXPECT_EQ(list.GetCharacter(1), nullptr);
    EXPECT_EQ(list.GetCharacter(-1), nullptr);
    // Forgets earlier GL calls, so the counts below belong to the two draws. Index 1 is past the
    // end and must draw nothing; index 0 pushes a matrix even though its character has no mesh.
    gl->Clear();
    list.UpdateAndDraw(1);
    EXPECT_EQ(gl->Count("PushMatrix"), 0);
    list.UpdateAndDraw(0);
    EXPECT_GT(gl->Count("PushMatrix"), 0);
}

} // namespace
