/*
 * Runs the playing state's passes over a room and checks what they touch and in which order. Sky,
 * control styles, cameras and objects are replaced by doubles that push lines into one shared log,
 * and most checks compare that log with an expected list. A test typically writes and loads a
 * small level, starts the state on it, adds viewports or styles and then runs a pass. Because the
 * log is shared, it has to be cleared after the setting up and between passes that are compared
 * separately.
 */
#include "world/WorldTestObjects.h"

#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "support/EngineTesting.h"
#include "world/play/DayNightSkyBase.h"
#include "world/play/EngineRunningBase.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "world/play/CameraFiling.h"
#include "world/camera/SimpleTargetCamera.h"

#include <gmock/gmock.h>

#include <functional>

using namespace Tovu;
using namespace TovuTest;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

// Lighting and drawing leave log lines instead of GL calls, so a counted SetLighting cannot come
// from this sky's ApplyLighting.
class LoggingSky : public DayNightSkyBase
{
public:
    void ApplyLighting() override { WorldLog().push_back("sky light"); }
    void Draw() override { WorldLog().push_back("sky draw"); }
    void Update() override { WorldLog().push_back("sky update"); }
};

// Overrides the blue button but not the red one, so a red press reaches the base class and leaves
// no line.
class LoggingStyle : public ControlStyle
{
public:
    explicit LoggingStyle(std::string name) : m_name(std::move(name)) {}
    void Update() override { WorldLog().push_back("style " + m_name); }
    void OnBlueButton(bool) override { WorldLog().push_back("blue " + m_name); }

private:
    std::string m_name;
};

class LoggingCamera : public SimpleTargetCamera
{
public:
    explicit LoggingCamera(std::string name) : m_name(std::move(name)) {}
    // Runs the real Draw after logging, so the view still reaches GL, where a test counts the
    // LookAt calls. ApplyRotation below is replaced outright.
    void Draw() override
    {
        WorldLog().push_back("view " + m_name);
        SimpleTargetCamera::Draw();
    }
    void ApplyRotation() override { WorldLog().push_back("rotation " + m_name); }

private:
    std::string m_name;
};

// A camera that logs what the room passes would do to it as an object.
class FiledCamera : public LoggingCamera
{
public:
    FiledCamera() : LoggingCamera("filed") {}
    void Update() override { WorldLog().push_back("camera update"); }
    void DrawIfInFrustum(const Frustum&) override { WorldLog().push_back("camera draw"); }
    void DrawShadow() override { WorldLog().push_back("camera shadow"); }
    void OnCollision(GameObject*) override { WorldLog().push_back("camera collision"); }
    void OnEnterRoom() override { WorldLog().push_back("camera enter"); }
};

class NamingAction : public PlayerAction
{
public:
    bool Do() override
    {
        // Reads the id through the held player, so the line proves that the player is still alive
        // when the action runs.
        WorldLog().push_back("action " + std::to_string(GetPlayer()->GetId()));
        return true;
    }
};

class RunningStateTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterSceneComponentTypes();
        WorldLog().clear();
        // The engine is one instance shared by the tests, so a sky set by an earlier test has to
        // be dropped here.
        Engine::Instance()->SetSky(RCPtr<DayNightSkyBase>());
        Folder().Write("empty.comp", EmptyScene());
        Folder().Write("room.lite", LightingFile());
        // The two room files differ in one line: 1 makes the room an outdoor one, lit by the sky,
        // and 0 an indoor one with its own light.
        Folder().Write("out.room", "1\nroom.lite\nempty.comp\n1\n0\n");
        Folder().Write("in.room", "1\nroom.lite\nempty.comp\n0\n0\n");
    }

    // A level with one room (or roomCount copies of it, the first current), made current in
    // the level server, and the state started on it.
    void StartWith(const std::string& roomFile, const std::vector<RCPtr<LoggingObject>>& objects, int roomCount = 1)
    {
        std::string rooms;
        for (int i = 0; i < roomCount; ++i) {
            rooms += roomFile + "\n";
        }
        // With roomCount 2 and out.room the text ends in "add_room", "2", "out.room", "out.room",
        // one item a line.
        StartOn("11\n1\nadd_room\n" + std::to_string(roomCount) + "\n" + rooms, objects);
    }

    void StartOn(const std::string& levelText, const std::vector<RCPtr<LoggingObject>>& objects)
    {
        LevelServer::Instance()->ResetFactory();
        Folder().Write("run.lvl", levelText);
        // The level is rewritten under the same name each time, so without this the cached level
        // of an earlier call could be handed back.
        LevelServer::Instance()->ClearCache();
        int answer = 2;
        // LoadLevel works in steps and answers 2 while there is more to do. 1 means loaded;
        // another answer leaves the loop and fails the assertion, which returns from this function
        // but does not stop the caller.
        while (answer == 2) {
            answer = LevelServer::Instance()->LoadLevel("run.lvl", false, 3, false);
        }
        ASSERT_EQ(answer, 1);
        level = LevelServer::Instance()->GetCurrentLevel();
        level->SetCurrentRoom(0);
        for (const RCPtr<LoggingObject>& object : objects) {
            level->AddGameObject(object);
        }
        state->StartLevel();
        // Cleared last, so a test sees only what it runs itself. When an object's callback
        // restarts the level in the middle of a pass, the lines logged before the restart vanish
        // too.
        WorldLog().clear();
    }

    // The edges are fractions of the window in the order bottom, left, top, right, with y counted
    // from the bottom as in GL: y from 0.5 to 1 is the upper half.
    RCPtr<PlayerScreen> AddViewport(const std::string& name, float y1, float x1, float y2, float x2)
    {
        RCPtr<PlayerScreen> screen = new PlayerScreen;
        screen->SetOwner(state.GetPtr());
        screen->SetCamera(new LoggingCamera(name));
        screen->SetRect(y1, x1, y2, x2);
        state->AddViewport(screen);
        return screen;
    }

    // gtest builds the fixture anew for each test, so viewports and styles never carry over. The
    // level stays null until StartOn has run, and tests of viewports or input alone do without
    // one.
    RCPtr<EngineRunningBase> state = new EngineRunningBase;
    RCPtr<Level> level;
};

TEST_F(RunningStateTest, UpdateRunsStylesSkyThenPlatformsFirstAndSkipsRemovedVisibles)
{
    Engine::Instance()->SetSky(RCPtr<DayNightSkyBase>(new LoggingSky));
    RCPtr<LoggingObject> removed = new LoggingObject(1);
    removed->SetState(GameObject::STATE_REMOVED);
    RCPtr<LoggingObject> hiddenRemoved = new LoggingObject(2, false);
    hiddenRemoved->SetState(GameObject::STATE_REMOVED);
    StartWith("out.room", {new LoggingObject(3), removed, hiddenRemoved});
    state->AddControlStyle(new LoggingStyle("a"));
    state->AddControlStyle(new LoggingStyle("b"));
    state->Update();
    // Objects 1 and 2 are both removed, yet 2 is updated: it was made with false as its second
    // argument and 1 was not. Object 2 also comes before 3, though it was added after it, and gets
    // no recalc line.
    EXPECT_THAT(WorldLog(), ElementsAre("style a", "style b", "sky update", "update 2", "recalc 3", "update 3"));
}

TEST_F(RunningStateTest, ObjectsErasedOrMovedByAnUpdateAreSkipped)
{
    RCPtr<LoggingObject> first = new LoggingObject(1, false);
    RCPtr<LoggingObject> second = new LoggingObject(2, false);
    RCPtr<LoggingObject> third = new LoggingObject(3, false);
    RCPtr<LoggingObject> fourth = new LoggingObject(4, false);
    StartWith("out.room", {first, second, third, fourth});
    // Object 1 erases 2, and object 3 moves 4 to another room, each before the other's turn. A
    // pass that trusted a list made at its start would still log updates 2 and 4.
    first->onUpdate = [] { Engine::Instance()->EraseGameObject(2); };
    third->onUpdate = [] { Engine::Instance()->SetGameObjectRoom(4, 7); };
    state->Update();
    EXPECT_THAT(WorldLog(), ElementsAre("update 1", "update 3"));

    // A level restarted from an update ends the pass.
    WorldLog().clear();
    // The restart clears the log, which drops the line of update 1; an object updated after it
    // would add a line behind "restarted". The test's own pointer keeps object 1, and with it this
    // running lambda, alive while its level is replaced.
    first->onUpdate = [this] {
        StartWith("out.room", {});
        WorldLog().push_back("restarted");
    };
    state->Update();
    EXPECT_THAT(WorldLog(), ElementsAre("restarted"));
}

TEST_F(RunningStateTest, TwoViewportsDrawTheRoomEachWithItsCameraAndRestoreTheWindow)
{
    Engine::Instance()->SetViewport(640, 480);
    Engine::Instance()->SetSky(RCPtr<DayNightSkyBase>(new LoggingSky));
    StartWith("out.room", {new LoggingObject(5)});
    AddViewport("top", 0.5f, 0.0f, 1.0f, 1.0f);
    AddViewport("bottom", 0.0f, 0.0f, 0.5f, 1.0f);
    gl->Clear();
    state->Draw();
    state->Draw2d();
    // Each viewport's sky waits behind its opaque objects and is drawn before the next viewport.
    EXPECT_THAT(WorldLog(), ElementsAre("rotation top", "view top", "sky light", "draw 5", "shadow 5", "sky draw",
                                        "rotation bottom", "view bottom", "sky light", "draw 5", "shadow 5",
                                        "sky draw"));
    std::vector<std::vector<float>> viewports;
    for (const auto& call : gl->Named("Viewport")) {
        viewports.push_back(call.args);
    }
    // The arguments are x, y, width and height, so the upper half of 480 starts at y = 240. Of the
    // seven calls expected, the first four set the window back after each viewport; the last three
    // go through both viewports and set it back once.
    const std::vector<float> window{0, 0, 640, 480};
    EXPECT_THAT(viewports, ElementsAre(std::vector<float>{0, 240, 640, 240}, window,
                                       std::vector<float>{0, 0, 640, 240}, window,
                                       std::vector<float>{0, 240, 640, 240}, std::vector<float>{0, 0, 640, 240},
                                       window));
    EXPECT_EQ(gl->Count("LookAt"), 2);
    // No camera stays current once the viewports are drawn.
    EXPECT_EQ(state->GetCamera(), nullptr);
}

// An indoor room is lit by its own light, not the sky's, and still shows the sky behind it: the
// hall, open above, would show a black void over its walls.
TEST_F(RunningStateTest, IndoorRoomsUseTheirOwnLightUnderTheSkyAndOutdoorRoomsDrawWithoutASkyWhenNoneIsSet)
{
    StartWith("in.room", {});
    AddViewport("only", 0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Instance()->SetSky(RCPtr<DayNightSkyBase>(new LoggingSky));
    gl->Clear();
    state->Draw();
    // There is no "sky light" line although a sky is set: the single SetLighting call belongs to
    // the room.
    EXPECT_THAT(WorldLog(), ElementsAre("rotation only", "view only", "sky draw"));
    EXPECT_EQ(gl->Count("SetLighting"), 1);

    Engine::Instance()->SetSky(RCPtr<DayNightSkyBase>());
    // Starting another level on the same state keeps its viewports, so "only" is drawn again
    // without being added a second time.
    StartWith("out.room", {});
    gl->Clear();
    state->Draw();
    state->Update();
    EXPECT_THAT(WorldLog(), ElementsAre("rotation only", "view only"));
    EXPECT_EQ(gl->Count("SetLighting"), 0);
}

TEST_F(RunningStateTest, ViewportRectanglesFollowTheWindow)
{
    Engine::Instance()->SetViewport(640, 480);
    const RCPtr<PlayerScreen> whole = AddViewport("whole", 0, 0, 1, 1);
    const RCPtr<PlayerScreen> part = AddViewport("part", 0.5f, 0, 1, 0.51f);
    EXPECT_EQ(part->GetPixelY(), 240);
    EXPECT_EQ(part->GetPixelHeight(), 240);
    // 640 * 0.51 is 326.4, and the fraction of a pixel is dropped.
    EXPECT_EQ(part->GetPixelWidth(), 326);
    float y1, x1, y2, x2;
    // The rectangle comes back as it was given. Worked back from the pixels, the right edge would
    // be 326 / 640, about 0.509, and would drift with each resize.
    part->GetRect(&y1, &x1, &y2, &x2);
    EXPECT_THAT((std::vector<float>{y1, x1, y2, x2}), ElementsAre(0.5f, 0.0f, 1.0f, 0.51f));
    state->OnResize(800, 600);
    EXPECT_EQ(whole->GetPixelWidth(), 800);
    EXPECT_EQ(whole->GetPixelHeight(), 600);
}

TEST_F(RunningStateTest, InputReachesEveryControlStyleInOrder)
{
    state->AddControlStyle(new LoggingStyle("a"));
    state->AddControlStyle(new LoggingStyle("b"));
    state->OnBlueButton(true);
    // Must pass through both styles without a trace, as neither overrides it.
    state->OnRedButton(true);
    EXPECT_THAT(WorldLog(), ElementsAre("blue a", "blue b"));
}

TEST_F(RunningStateTest, EachDrawPassDrawsTheObjectsOfItsTwoFlags)
{
    struct Flags {
        bool drawLast;
        bool secondPass;
    };
    // Row i holds the flags of object i + 1 and also serves as the arguments of pass i, so each
    // pass must draw exactly one object and the four passes together draw each object once.
    const std::vector<Flags> table{{false, false}, {false, true}, {true, false}, {true, true}};
    std::vector<RCPtr<LoggingObject>> objects;
    for (size_t i = 0; i < table.size(); ++i) {
        objects.push_back(new LoggingObject(static_cast<int>(i) + 1));
        objects.back()->SetDrawLast(table[i].drawLast);
        objects.back()->SetSecondPass(table[i].secondPass);
    }
    StartWith("out.room", objects);
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        WorldLog().clear();
        state->DrawGameObjects(table[i].drawLast, table[i].secondPass);
        EXPECT_THAT(WorldLog(), ElementsAre("draw " + std::to_string(i + 1)));
    }
}

// Only an object of steady opacity whose last draw that drew anything was opaque goes first; the
// rest of the pass follows in id order, none drawn twice, none left out. What a frame's draw shows
// decides the next frame's.
TEST_F(RunningStateTest, AnObjectGoesToTheOpaquePartOnceADrawOfItShowedItOpaque)
{
    struct Kind {
        bool steady;
        bool drawsQuad;
        bool blended;
    };
    // 1 steady opaque, 2 steady blended, 3 opaque of unsteady opacity, 4 steady drawing nothing,
    // 5 steady opaque.
    const std::vector<Kind> kinds{
        {true, true, false}, {true, true, true}, {false, true, false}, {true, false, false}, {true, true, false}};
    std::vector<RCPtr<LoggingObject>> objects;
    for (size_t i = 0; i < kinds.size(); ++i) {
        objects.push_back(new LoggingObject(static_cast<int>(i) + 1));
        objects.back()->steady = kinds[i].steady;
        objects.back()->drawsQuad = kinds[i].drawsQuad;
        objects.back()->blended = kinds[i].blended;
        // The flags must match the false and true passed to DrawGameObjects below, or the objects
        // would belong to another pass and never be drawn here.
        objects.back()->SetSecondPass(true);
    }
    StartWith("out.room", objects);
    TovuGL::Enable(TovuGL::DEPTH_TEST);
    // One frame in two parts. The "room" line marks the point between them, so a log shows which
    // objects were drawn early.
    const auto frame = [this] {
        WorldLog().clear();
        state->DrawGameObjects(false, true, EngineRunningBase::PassPart::OPAQUE_FIRST);
        WorldLog().push_back("room");
        state->DrawGameObjects(false, true, EngineRunningBase::PassPart::REST);
        return WorldLog();
    };
    struct Frame {
        std::function<void()> before;
        std::vector<std::string> log;
    };
    // In the first frame no object has been drawn before, so none counts as opaque and the early
    // part is empty. From the second on, 1 and 5 go early, while 2 is blended, 3 unsteady and 4
    // has shown nothing yet.
    const std::vector<Frame> frames{
        {[] {}, {"room", "draw 1", "draw 2", "draw 3", "draw 4", "draw 5"}},
        {[] {}, {"draw 1", "draw 5", "room", "draw 2", "draw 3", "draw 4"}},
        // Turned see-through, 1 is drawn early once more, then with the rest.
        {[&objects] { objects[0]->blended = true; }, {"draw 1", "draw 5", "room", "draw 2", "draw 3", "draw 4"}},
        {[] {}, {"draw 5", "room", "draw 1", "draw 2", "draw 3", "draw 4"}},
        // Drawing something opaque at last, 4 joins the opaque part.
        {[&objects] { objects[3]->drawsQuad = true; }, {"draw 5", "room", "draw 1", "draw 2", "draw 3", "draw 4"}},
        {[] {}, {"draw 4", "draw 5", "room", "draw 1", "draw 2", "draw 3"}},
    };
    // The frames build on each other: each is sorted by what the one before it drew, so they
    // cannot be reordered or run alone.
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        frames[i].before();
        EXPECT_EQ(frame(), frames[i].log);
    }
}

TEST_F(RunningStateTest, TypedLookUpAnswersOnlyObjectsOfThatType)
{
    Engine* engine = Engine::Instance();
    RCPtr<MessageRecipient> plain = new MessageRecipient;
    plain->SetId(20);
    engine->AddGameObject(0, 0, plain);
    // Handed over as a plain MessageRecipient, so the look-up has to go by the object's real type
    // and not by the type of the pointer it was added with.
    engine->AddGameObject(0, 0, RCPtr<MessageRecipient>(new LoggingObject(21)));
    RCPtr<CharacterGameObject> character = new CharacterGameObject;
    character->SetId(22);
    engine->AddGameObject(0, 0, character);
    struct Case {
        int id;
        bool asGameObject;
        bool asVisible;
        bool asCharacter;
    };
    // A character also answers as a visible and as a game object, a logging object as all but a
    // character, and the plain recipient as none of the three. Id 99 belongs to no object and
    // answers null.
    const std::vector<Case> table{
        {20, false, false, false}, {21, true, true, false}, {22, true, true, true}, {99, false, false, false}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(static_cast<bool>(engine->GetGameObjectAs<GameObject>(c.id)), c.asGameObject);
        EXPECT_EQ(static_cast<bool>(engine->GetGameObjectAs<VisibleGameObject>(c.id)), c.asVisible);
        EXPECT_EQ(static_cast<bool>(engine->GetGameObjectAs<CharacterGameObject>(c.id)), c.asCharacter);
    }
    EXPECT_EQ(engine->GetGameObjectAs<MessageRecipient>(20).GetPtr(), plain.GetPtr());
}

TEST_F(RunningStateTest, ThePlayerActionKeepsItsPlayer)
{
    RCPtr<CharacterGameObject> player = new CharacterGameObject;
    player->SetId(1);
    RCPtr<NamingAction> action = new NamingAction;
    action->SetPlayer(player);
    RCPtr<ControlStyle> style = new LoggingStyle("a");
    style->SetPlayerAction(action);
    // Gives up the test's own reference; from here on the action's reference has to keep the
    // player alive.
    player = nullptr;
    EXPECT_TRUE(style->RunPlayerAction(true));
    EXPECT_THAT(WorldLog(), ElementsAre("action 1"));
}

TEST_F(RunningStateTest, CollisionTurnsVisitTheRoomInIdOrderAndWrapToTheSecondObject)
{
    struct Case {
        std::vector<int> ids;
        std::vector<int> turns;
    };
    // After the last object the turn goes to the second, then to the first, and on from there:
    // 6000, 5000, 1, 5000. With 7 alone there is no second object, so every other turn is empty,
    // written here as 0.
    const std::vector<Case> table{
        {{1, 5000, 5001, 6000}, {1, 5000, 5001, 6000, 5000, 1, 5000, 5001, 6000}},
        {{7}, {7, 0, 7, 0}},
        {{}, {0, 0}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::PrintToString(c.ids));
        std::vector<RCPtr<LoggingObject>> objects;
        for (const int id : c.ids) {
            objects.push_back(new LoggingObject(id));
        }
        StartWith("out.room", objects);
        // The caller keeps the place in the walk between calls; 0 starts at the first object.
        int cursor = 0;
        std::vector<int> turns;
        for (size_t i = 0; i < c.turns.size(); ++i) {
            const RCPtr<GameObject> taken = state->TakeCollisionTurn(&cursor);
            turns.push_back(taken ? taken->GetId() : 0);
        }
        EXPECT_EQ(turns, c.turns);
    }
}

TEST_F(RunningStateTest, ACollisionWalkSkipsWhatEarlierCollisionsChangedAndStopsWhenTheRoomChanges)
{
    struct Case {
        const char* name;
        // Run when object 1 collides with object 2.
        std::function<void()> onCollisionWithTwo;
        std::vector<std::string> log;
    };
    Engine* engine = Engine::Instance();
    // The near callback runs before state and distance are looked at: 4 is dying, 5 removed and 6
    // too far off, and each gets a "near" line but no collision. An object erased or moved away
    // gets neither line, and one set to removed in the middle of the walk still gets "near". Once
    // object 1 itself or the room changes, the walk stops at once.
    const std::vector<Case> table{
        {"nothing changes", nullptr,
         {"near 2", "collide 1 2", "near 3", "collide 1 3", "near 4", "near 5", "near 6"}},
        {"another erased", [this] { level->RemoveGameObject(3); },
         {"near 2", "collide 1 2", "near 4", "near 5", "near 6"}},
        {"another moved away", [engine] { engine->SetGameObjectRoom(3, 1); },
         {"near 2", "collide 1 2", "near 4", "near 5", "near 6"}},
        {"another removed", [engine] { engine->GetGameObject(3)->SetState(GameObject::STATE_REMOVED); },
         {"near 2", "collide 1 2", "near 3", "near 4", "near 5", "near 6"}},
        {"itself through a portal", [engine] { engine->SetGameObjectRoom(1, 1); }, {"near 2", "collide 1 2"}},
        {"itself being eaten", [engine] { engine->GetGameObject(1)->SetState(GameObject::STATE_DYING); },
         {"near 2", "collide 1 2"}},
        {"itself erased", [this] { level->RemoveGameObject(1); }, {"near 2", "collide 1 2"}},
        {"the room changed", [this] { state->SetRoom(1); }, {"near 2", "collide 1 2"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        RCPtr<LoggingObject> dying = new LoggingObject(4);
        dying->SetState(GameObject::STATE_DYING);
        RCPtr<LoggingObject> removed = new LoggingObject(5);
        removed->SetState(GameObject::STATE_REMOVED);
        RCPtr<LoggingObject> far = new LoggingObject(6);
        far->MoveTo(Vec3f(10.0f, 0.0f, 0.0f));
        RCPtr<LoggingObject> mover = new LoggingObject(1);
        const std::function<void()> change = c.onCollisionWithTwo;
        mover->onCollision = [change](GameObject* other) {
            // The first case has no change to make, and calling an empty std::function would
            // throw.
            if (other->GetId() == 2 && change) {
                change();
            }
        };
        // Two rooms, so that the cases moving an object or the state to room 1 have a room to go
        // to.
        StartWith("out.room", {mover, new LoggingObject(2), new LoggingObject(3), dying, removed, far}, 2);
        // Only the level holds the objects now, so an erased one lives on through the walk alone.
        GameObject* const object = mover.GetPtr();
        mover = nullptr;
        dying = nullptr;
        removed = nullptr;
        far = nullptr;
        state->CollideWithRoom(object, [](GameObject* other) {
            WorldLog().push_back("near " + std::to_string(other->GetId()));
        });
        EXPECT_EQ(WorldLog(), c.log);
    }
}

TEST_F(RunningStateTest, ACollisionWalkEndsWhenTheLevelIsRestarted)
{
    RCPtr<LoggingObject> mover = new LoggingObject(1);
    // Runs inside the walk and replaces the level under it. Objects 2 and 3 were held by the old
    // level alone, so the walk must not go on to 3. The lines logged before the restart are
    // cleared with it.
    mover->onCollision = [this](GameObject*) {
        StartWith("out.room", {});
        WorldLog().push_back("restarted");
    };
    StartWith("out.room", {mover, new LoggingObject(2), new LoggingObject(3)});
    // A null callback is accepted; the walk then just collides.
    state->CollideWithRoom(mover.GetPtr(), nullptr);
    EXPECT_THAT(WorldLog(), ElementsAre("restarted"));
}

TEST_F(RunningStateTest, FiledCamerasTakeCameraIdsAndNoRoomPassReachesThem)
{
    StartWith("out.room", {new LoggingObject(1), new LoggingObject(2)});
    CameraFiling filing;
    RCPtr<FiledCamera> first = new FiledCamera;
    RCPtr<FiledCamera> second = new FiledCamera;
    filing.Add(*level, first);
    filing.Add(*level, second);
    EXPECT_GE(first->GetId(), 40000);
    EXPECT_EQ(second->GetId(), first->GetId() + 1);
    Engine* engine = Engine::Instance();
    EXPECT_EQ(engine->GetGameObjectAs<Camera>(first->GetId()).GetPtr(), first.GetPtr());
    // The cameras belong to the level but are filed under a room number of their own, which keeps
    // them out of the passes over the current room.
    EXPECT_EQ(engine->GetGameObjectPlace(second->GetId()), std::make_pair(level->GetId(), CameraFiling::CAMERA_ROOM));

    WorldLog().clear();
    // Started again now that the cameras are filed, so that a pass picking them up at the start of
    // a level would be noticed as well.
    state->StartLevel();
    state->Update();
    // The four pairs of flags cover all the draw passes, so a camera cannot hide in one of them.
    for (const bool drawLast : {false, true}) {
        for (const bool secondPass : {false, true}) {
            state->DrawGameObjects(drawLast, secondPass);
        }
    }
    state->DrawShadows();
    int cursor = 0;
    std::vector<int> turns;
    for (int i = 0; i < 4; ++i) {
        turns.push_back(state->TakeCollisionTurn(&cursor)->GetId());
    }
    // With two objects the walk goes 1, 2, then wraps to the second, 2, and back to 1. A camera
    // taking a turn would show up as an id of 40000 or more.
    EXPECT_EQ(turns, (std::vector<int>{1, 2, 2, 1}));
    state->CollideWithRoom(level->GetGameObjects()[0].GetPtr(), nullptr);
    for (const std::string& line : WorldLog()) {
        EXPECT_EQ(line.find("camera"), std::string::npos) << line;
    }

    // Erased, they stay gone when the level is entered again from the cache.
    filing.EraseAll();
    EXPECT_FALSE(engine->GetGameObject(first->GetId()));
    EXPECT_FALSE(engine->GetGameObject(second->GetId()));
    // The cache is not cleared this time, so the first call already answers 1 and the current
    // level is the same object as before.
    ASSERT_EQ(LevelServer::Instance()->LoadLevel("run.lvl", false, 3, false), 1);
    ASSERT_TRUE(LevelServer::Instance()->GetCurrentLevel() == level);
    EXPECT_FALSE(engine->GetGameObject(first->GetId()));
    EXPECT_TRUE(engine->GetGameObject(1));
    EXPECT_EQ(level->GetGameObjects().size(), 2u);
    EXPECT_EQ(first->GetLevel(), nullptr);
}

TEST_F(RunningStateTest, ALevelWithoutRoomsWalksNoObjectsNotEvenFiledCameras)
{
    StartOn("11\n0\n", {});
    // StartOn asked for room 0, but with no rooms the current id stays -1. The passes must take
    // that as nothing to walk.
    ASSERT_EQ(level->GetCurrentRoomId(), -1);
    CameraFiling filing;
    filing.Add(*level, new FiledCamera);
    WorldLog().clear();
    state->StartLevel();
    state->Update();
    state->DrawGameObjects(false, false);
    state->DrawShadows();
    int cursor = 0;
    EXPECT_FALSE(state->TakeCollisionTurn(&cursor));
    EXPECT_THAT(WorldLog(), IsEmpty());
    // The engine outlives this test, so the camera has to be taken out of it again.
    filing.EraseAll();
}

} // namespace
