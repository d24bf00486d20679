/*
 * Checks the order in which a running state updates and draws a level, and how it shares the
 * window among viewports. Skies, control styles, cameras and game objects are replaced by ones
 * that write a line into the shared WorldLog, and the tests compare the whole log, so a missing,
 * extra or misplaced call fails. StartWith writes and loads a one-room level, adds the objects,
 * starts the state and empties the log. Calls to the renderer are counted apart, through gl.
 */
#include "WorldTestObjects.h"

#include "core/Orientation.h"
#include "runtime/Engine.h"
#include "support/EngineTesting.h"
#include "world/DayNightSkyBase.h"
#include "world/EngineRunningBase.h"
#include "world/Level.h"
#include "world/LevelFactorySimple.h"
#include "world/LevelServer.h"
#include "world/SimpleTargetCamera.h"

#include <gmock/gmock.h>

using namespace Tovu;
using namespace TovuTest;
using testing::ElementsAre;

namespace
{

class LoggingSky : public DayNightSkyBase
{
public:
    void ApplyLighting() override { WorldLog().push_back("sky light"); }
    void Draw() override { WorldLog().push_back("sky draw"); }
    void Update() override { WorldLog().push_back("sky update"); }
};

// Only the update and the blue button are logged; a red button leaves no line from this class.
class LoggingStyle : public ControlStyle
{
public:
    explicit LoggingStyle(std::string name) : m_name(std::move(name)) {}
    void Update() override { WorldLog().push_back("style " + m_name); }
    void OnBlueButton(bool) override { WorldLog().push_back("blue " + m_name); }

private:
    std::string m_name;
};

// Draw still runs the real camera's drawing after its line, while ApplyRotation is replaced by the
// line alone.
class LoggingCamera : public SimpleTargetCamera
{
public:
    explicit LoggingCamera(std::string name) : m_name(std::move(name)) {}
    void Draw() override
    {
        WorldLog().push_back("view " + m_name);
        SimpleTargetCamera::Draw();
    }
    void ApplyRotation() override { WorldLog().push_back("rotation " + m_name); }

private:
    std::string m_name;
};

class RunningStateTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterSceneComponentTypes();
        WorldLog().clear();
        Engine::Instance()->SetSky(RCPtr<DayNightSkyBase>());
        Folder().Write("empty.comp", EmptyScene());
        Folder().Write("room.lite", LightingFile());
        // The two rooms differ only in their fourth line: 1 for the outdoor room, 0 for the indoor
        // one.
        Folder().Write("out.room", "1\nroom.lite\nempty.comp\n1\n0\n");
        Folder().Write("in.room", "1\nroom.lite\nempty.comp\n0\n0\n");
    }

    // A level with one room, made current in the level server, and the state started on it.
    void StartWith(const std::string& roomFile, const std::vector<RCPtr<LoggingObject>>& objects)
    {
        LevelServer::Instance()->ResetFactory();
        Folder().Write("run.lvl", "11\n1\nadd_room\n1\n" + roomFile + "\n");
        // Each start writes run.lvl again under the same name, perhaps with another room, so the
        // cache is emptied before the load.
        LevelServer::Instance()->ClearCache();
        int answer = 2;
        while (answer == 2) {
            answer = LevelServer::Instance()->LoadLevel("run.lvl", false, 3, false);
        }
        ASSERT_EQ(answer, 1);
        level = LevelServer::Instance()->GetCurrentLevel();
        for (const RCPtr<LoggingObject>& object : objects) {
            level->AddGameObject(object);
        }
        state->StartLevel();
        // Cleared last, so that a test sees only what happens after the start. A hook that calls
        // StartWith loses its earlier lines too.
        WorldLog().clear();
    }

    RCPtr<PlayerScreen> AddViewport(const std::string& name, float y1, float x1, float y2, float x2)
    {
        RCPtr<PlayerScreen> screen = new PlayerScreen;
        screen->SetOwner(state.GetPtr());
        screen->SetCamera(new LoggingCamera(name));
        // Fractions of the window with y before x: 0.5, 0, 1, 1 is the upper half at full width.
        screen->SetRect(y1, x1, y2, x2);
        state->AddViewport(screen);
        return screen;
    }

    RCPtr<EngineRunningBase> state = new EngineRunningBase;
    RCPtr<Level> level;
};

// Object 2, which isn't visible, is updated before 3 although it was added last, and without a
// recalc. Being removed doesn't stop it, while the visible object 1 in the same state is skipped.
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
    EXPECT_THAT(WorldLog(), ElementsAre("style a", "style b", "sky update", "update 2", "recalc 3", "update 3"));
}

TEST_F(RunningStateTest, ObjectsErasedOrMovedByAnUpdateAreSkipped)
{
    RCPtr<LoggingObject> first = new LoggingObject(1, false);
    RCPtr<LoggingObject> second = new LoggingObject(2, false);
    RCPtr<LoggingObject> third = new LoggingObject(3, false);
    RCPtr<LoggingObject> fourth = new LoggingObject(4, false);
    StartWith("out.room", {first, second, third, fourth});
    // The hooks act on objects whose turn is still to come: 1 erases 2, and 3 sends 4 to room 7,
    // so neither 2 nor 4 may log an update.
    first->onUpdate = [] { Engine::Instance()->EraseGameObject(2); };
    third->onUpdate = [] { Engine::Instance()->SetGameObjectRoom(4, 7); };
    state->Update();
    EXPECT_THAT(WorldLog(), ElementsAre("update 1", "update 3"));

    // A level restarted from an update ends the pass.
    WorldLog().clear();
    // StartWith empties the log, which wipes the "update 1" written just before the hook ran; the
    // line is pushed afterwards to survive. Object 3 belongs to the replaced level and must not be
    // updated any more.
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
    // Each viewport goes through the full sequence by itself: rotation, sky, view, light, objects,
    // shadows. The light comes after the view, and the second viewport repeats it all, sky
    // included.
    EXPECT_THAT(WorldLog(), ElementsAre("rotation top", "sky draw", "view top", "sky light", "draw 5",
                                        "shadow 5", "rotation bottom", "sky draw", "view bottom",
                                        "sky light", "draw 5", "shadow 5"));
    std::vector<std::vector<float>> viewports;
    for (const auto& call : gl->Named("Viewport")) {
        viewports.push_back(call.args);
    }
    const std::vector<float> window{0, 0, 640, 480};
    // Each entry is x, y, width, height. The top viewport starts at 0.5 x 480 = 240 and is 240
    // high. Over Draw and Draw2d together, the window comes back after each of the first two
    // rectangles, then once after the last pair.
    EXPECT_THAT(viewports, ElementsAre(std::vector<float>{0, 240, 640, 240}, window,
                                       std::vector<float>{0, 0, 640, 240}, window,
                                       std::vector<float>{0, 240, 640, 240}, std::vector<float>{0, 0, 640, 240},
                                       window));
    EXPECT_EQ(gl->Count("LookAt"), 2);
    // The state keeps no current camera once drawing is over.
    EXPECT_EQ(state->GetCamera(), nullptr);
}

TEST_F(RunningStateTest, IndoorRoomsUseTheirOwnLightAndOutdoorRoomsDrawWithoutASkyWhenNoneIsSet)
{
    StartWith("in.room", {});
    AddViewport("only", 0.0f, 0.0f, 1.0f, 1.0f);
    // A sky is set on purpose: indoors it must leave no line in the log, and the light is set once
    // by the room itself.
    Engine::Instance()->SetSky(RCPtr<DayNightSkyBase>(new LoggingSky));
    gl->Clear();
    state->Draw();
    EXPECT_THAT(WorldLog(), ElementsAre("rotation only", "view only"));
    EXPECT_EQ(gl->Count("SetLighting"), 1);

    Engine::Instance()->SetSky(RCPtr<DayNightSkyBase>());
    // The viewport added above outlives the new start, so "only" still draws. StartWith has
    // emptied the log, so these two lines are new ones, and the update adds none: there is no
    // style, sky or object.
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
    // The width isn't a whole number of pixels: 0.51 x 640 = 326.4, cut to 326.
    const RCPtr<PlayerScreen> part = AddViewport("part", 0.5f, 0, 1, 0.51f);
    EXPECT_EQ(part->GetPixelY(), 240);
    EXPECT_EQ(part->GetPixelHeight(), 240);
    EXPECT_EQ(part->GetPixelWidth(), 326);
    float y1, x1, y2, x2;
    part->GetRect(&y1, &x1, &y2, &x2);
    EXPECT_THAT((std::vector<float>{y1, x1, y2, x2}), ElementsAre(0.5f, 0.0f, 1.0f, 0.51f));
    // The rectangles are kept as fractions, so the new size reaches the viewport without another
    // SetRect: 0 to 1 becomes 800 x 600.
    state->OnResize(800, 600);
    EXPECT_EQ(whole->GetPixelWidth(), 800);
    EXPECT_EQ(whole->GetPixelHeight(), 600);
}

TEST_F(RunningStateTest, InputReachesEveryControlStyleInOrder)
{
    state->AddControlStyle(new LoggingStyle("a"));
    state->AddControlStyle(new LoggingStyle("b"));
    state->OnBlueButton(true);
    // Sent to show that the buttons are kept apart: it must not turn up as a blue line.
    state->OnRedButton(true);
    EXPECT_THAT(WorldLog(), ElementsAre("blue a", "blue b"));
}

} // namespace
