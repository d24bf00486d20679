// The play state: its start-up load, what a new game builds, the order of a frame, the collision
// pass, the light level, the mouse pick, the input routes, the pause and the save on quit.
#include "support/CaseName.h"
#include "support/GuiTesting.h"
#include "support/HudTesting.h"
#include "support/OnlineTesting.h"
#include "support/RoomFiles.h"
#include "support/SceneFixtures.h"
#include "support/ScreenCells.h"

#include "core/state/GameState.h"
#include "core/maths/Matrix.h"
#include "core/maths/Orientation.h"
#include "core/files/SaveDir.h"
#include "game/play/ControlStylePetMouse.h"
#include "game/play/EsPetMain.h"
#include "game/online/OnlineManager.h"
#include "game/save/PetAccessors.h"
#include "game/play/PetPlayerNameEditDelete.h"
#include "game/play/PetStyle.h"
#include "game/play/RoadAction.h"
#include "game/play/RoadScreen.h"
#include "gui/menus/GuiSendable.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/ScreenStyle.h"
#include "runtime/Engine.h"
#include "runtime/GameHooks.h"
#include "runtime/PlayerNames.h"
#include "runtime/Shell.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "support/FileSizeLimit.h"
#include "world/camera/SimpleTargetCamera.h"
#include "world/characters/ControlStyleJoystick.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"
#include "world/levels/LevelWorkerAddCharacters.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "world/play/DayNightSkyBase.h"
#include "world/play/SortScene.h"
#include "zoo/items/ArtefactCamera.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/HudMenu.h"
#include "zoo/view/Occluder.h"
#include "zoo/view/PetCamera.h"
#include "zoo/view/PetCommand.h"
#include "zoo/view/PetDayNightSky.h"
#include "zoo/view/TutorialBox.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace Tovu;
using namespace TovuTest;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

constexpr int KEY_ESCAPE = 27;
constexpr int KEY_A = 65;

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

std::string Id(const GameObject* object) { return object ? std::to_string(object->GetId()) : "none"; }

// No walk or pick came of what the log holds.
void ExpectNoPick(const char* what)
{
    for (const std::string& line : Log()) {
        EXPECT_NE(line.rfind("click", 0), 0u) << what << ": a walk or a pick";
    }
}

// The avatar with what the play state hands it written down.
class RecordingAvatar : public PetPlayer
{
public:
    void OnKey(int keyCode, bool down) override { Log().push_back("key " + std::to_string(keyCode) + (down ? " down" : " up")); }
    void DoAction() override { Log().push_back("act"); }
    void OnMouseClick(const Vec3f& point, GameObject* object) override
    {
        PetPlayer::OnMouseClick(point, object);
        Log().push_back("click " + Id(object));
    }
    void Update() override { Log().push_back("update avatar"); }
};

class RecordingAvatarWorker : public LevelWorkerAddCharacters
{
public:
    const char* GetTypeName() const override { return "add-pet-player"; }
    RCPtr<CharacterGameObject> CreateCharacter() override { return new RecordingAvatar; }
};

// A visible prop of a room: a sphere, its own collision volume or none, and a log of what meets
// it and of its draws.
class Prop : public VisibleGameObject
{
public:
    Prop(int id, const Vec3f& centre, float radius, bool ownVolume = true) : m_sphere(centre, radius), m_ownVolume(ownVolume)
    {
        SetId(id);
    }
    void Draw() override {}
    BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    void UpdateBoundingSphere(const Matrix&) override {}
    const char* GetTypeName() const override { return "prop"; }
    bool Save(File&) const override { return true; }
    void Update() override
    {
        Log().push_back("update " + Id(this));
        if (onUpdate) {
            onUpdate();
        }
    }
    void RecalcCollisionVolume() override {}
    CollisionVolume* GetOwnCollisionVolume() override
    {
        return m_ownVolume ? VisibleGameObject::GetOwnCollisionVolume() : nullptr;
    }
    void DrawIfInFrustum(const Frustum&) override { Log().push_back("draw " + Id(this)); }
    void DrawShadow() override {}
    void OnPlayerCollision(CharacterGameObject* player) override
    {
        Log().push_back("touch " + Id(this) + " by " + Id(player));
        if (onTouch) {
            onTouch();
        }
    }
    void OnCollision(GameObject* other) override { Log().push_back("collide " + Id(this) + " " + Id(other)); }

    std::function<void()> onTouch;
    std::function<void()> onUpdate;

private:
    BoundingSphere m_sphere;
    bool m_ownVolume;
};

// A sky at a fixed time of day.
class ClockSky : public DayNightSkyBase
{
public:
    explicit ClockSky(float hours) : m_hours(hours) {}
    float GetTimeOfDay() const override { return m_hours; }

private:
    float m_hours;
};

// A state that moves avatar 0 and makes room 1 current when a new game resets the players;
// registered under a name before "pet-main", so that the play state's reset comes after it.
class MovingResetState : public EngineState
{
public:
    void ResetPlayers() override
    {
        if (const RCPtr<GameObject> avatar = Engine::Instance()->GetGameObjectAs<GameObject>(1)) {
            avatar->SetOrientation(Orientation(-7, 9, -7, 0, 45, 0));
        }
        LevelServer::Instance()->GetCurrentLevel()->SetCurrentRoom(1);
    }
};

// The play state with its hook after the collision pass written down.
class LoggedPlay : public EsPetMain
{
public:
    void OnPostUpdate() override { Log().push_back("post"); }
};

class PlayState : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RegisterSceneComponentTypes();
        Log().clear();
        Engine* engine = Engine::Instance();
        engine->SetSky(RCPtr<DayNightSkyBase>());
        Folder().Write("empty.comp", EmptyScene());
        Folder().Write("room.lite", LightingFile());
        Folder().Write("out.room", "1\nroom.lite\nempty.comp\n1\n0\n");
        Folder().Write("esc-button.txt", "// File version\n1\n0\n2\n1\n0\n0\nEsc\nface\n1\n");
        TovuTest::WriteHudFiles(Folder());
        TovuTest::WritePlayDecorationFiles(Folder());
        TutorialBox::Instance()->Unlock();
        TutorialBox::Instance()->Clear();
        engine->GetGameState()->ClearPlayerInfos();
        paused = new RecordingState;
        engine->AddState("pet-paused", paused.GetPtr());
        engine->AddState("pet-main", play.GetPtr());
    }
    void TearDown() override
    {
        SetGameOpen(false);
        TutorialBox::Instance()->Clear();
        HudMenu::Instance()->Clear();
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        SetScreenStyle(nullptr);
        Engine::Instance()->SetSky(RCPtr<DayNightSkyBase>());
        Engine::Instance()->ClearGameObjects();
        LevelServer::Instance()->ClearCache();
        GuiTest::TearDown();
    }

    // The play state's start-up load, with the recording avatars in place of the game's.
    void LoadPlay()
    {
        ASSERT_TRUE(LoadState(*play)) << console;
        SingleLevelWorkerFactory::Instance()->Add(
            "add-pet-player", [] { return static_cast<LevelWorker*>(new RecordingAvatarWorker); });
    }

    // A zoo of two rooms with the given number of avatars, loaded through the level server,
    // the props added to room 0, then a new game.
    void StartGame(int avatars = 1, const std::vector<RCPtr<Prop>>& props = {})
    {
        std::string names;
        for (int i = 0; i < avatars; ++i) {
            names += "player\n";
        }
        Folder().Write("play.lvl", "11\n2\nadd_room\n2\nout.room\nout.room\nadd-pet-player\n" +
                                       std::to_string(avatars) + "\n" + names);
        LevelServer::Instance()->ResetFactory();
        LevelServer::Instance()->ClearCache();
        int answer = LevelFactory::STEP_MORE;
        while (answer == LevelFactory::STEP_MORE) {
            answer = LevelServer::Instance()->LoadLevel("play.lvl", false, 0, false);
        }
        ASSERT_EQ(answer, LevelFactory::STEP_DONE);
        level = LevelServer::Instance()->GetCurrentLevel();
        for (const RCPtr<Prop>& prop : props) {
            prop->SetRoomId(0);
            level->AddGameObject(RCPtr<GameObject>(prop.GetPtr()));
        }
        Engine::Instance()->ResetGame(false);
        Log().clear();
    }

    // Player 0's record, under the name, in place of any other.
    static void NamePlayer(const std::string& name)
    {
        GameState* records = Engine::Instance()->GetGameState();
        records->ClearPlayerInfos();
        records->AddPlayerInfo(new PetPlayerInfo(0, name));
    }

    RecordingAvatar* Avatar(int player = 0) const
    {
        return Engine::Instance()->GetGameObjectAs<RecordingAvatar>(player + 1).GetPtr();
    }

    RCPtr<EsPetMain> play = new LoggedPlay;
    RCPtr<RecordingState> paused;
    RCPtr<Level> level;
};

TEST_F(PlayState, LoadRegistersTheZooTypesSetsTheProfileFileHookMakesTheStyleCurrentPlacesTheEscButtonAndInstallsTheSky)
{
    SetScreenStyle(nullptr);
    PlayerNames::Instance()->SetEditDeleteHook(nullptr);
    SingleLevelWorkerFactory::Instance()->Add("add-pet-player", nullptr);
    ASSERT_TRUE(LoadState(*play)) << console;
    EXPECT_TRUE(SingleLevelWorkerFactory::Instance()->Has("add-pet-player"));
    EXPECT_NE(dynamic_cast<PetPlayerNameEditDelete*>(PlayerNames::Instance()->GetEditDeleteHook()), nullptr);
    EXPECT_NE(dynamic_cast<PetStyle*>(GetScreenStyle()), nullptr);
    const RCPtr<GuiTextButton>& esc = play->GetEscButton();
    ASSERT_TRUE(esc);
    EXPECT_EQ(esc->GetWidth(), 2.0f);
    EXPECT_EQ(esc->GetHeight(), 1.0f);
    EXPECT_EQ(esc->GetCallback(), &PauseGame);
    // Its files are not in this folder: it keeps the clock and draws nothing.
    EXPECT_NE(dynamic_cast<PetDayNightSky*>(Engine::Instance()->GetSky().GetPtr()), nullptr);
}

TEST_F(PlayState, LoadWithoutTheEscButtonFailsAfterTheEarlierSteps)
{
    SetScreenStyle(nullptr);
    PlayerNames::Instance()->SetEditDeleteHook(nullptr);
    SingleLevelWorkerFactory::Instance()->Add("add-pet-player", nullptr);
    std::filesystem::remove(Folder().File("esc-button.txt"));
    EXPECT_FALSE(LoadState(*play));
    EXPECT_NE(console.find("Failed to load esc button"), std::string::npos) << console;
    EXPECT_TRUE(SingleLevelWorkerFactory::Instance()->Has("add-pet-player"));
    EXPECT_NE(dynamic_cast<PetPlayerNameEditDelete*>(PlayerNames::Instance()->GetEditDeleteHook()), nullptr);
    EXPECT_NE(dynamic_cast<PetStyle*>(GetScreenStyle()), nullptr);
    EXPECT_FALSE(play->GetEscButton());
}

// The hint box and the heads-up menu load before the Esc button, the floaters and the flowers
// after it: without their files the load stops at their step, after the steps before it.
struct MissingFileCase
{
    const char* what;
    const char* file;
    std::vector<std::string> messages;
    bool styleMade;
    bool escMade = false;
    // Names the file instead, for files cached by name once loaded.
    const char* setting = nullptr;
};

class PlayLoadFailures : public PlayState, public testing::WithParamInterface<MissingFileCase>
{
};

TEST_P(PlayLoadFailures, StopAtTheirStep)
{
    const MissingFileCase& c = GetParam();
    SetScreenStyle(nullptr);
    if (c.setting) {
        Engine::Instance()->SetConfigValue(c.setting, c.file);
    } else {
        std::filesystem::remove(Folder().File(c.file));
    }
    EXPECT_FALSE(LoadState(*play));
    for (const std::string& message : c.messages) {
        EXPECT_NE(console.find(message), std::string::npos) << message << " in\n" << console;
    }
    EXPECT_EQ(dynamic_cast<PetStyle*>(GetScreenStyle()) != nullptr, c.styleMade);
    EXPECT_EQ(play->GetEscButton() != nullptr, c.escMade);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlayLoadFailures,
    testing::Values(MissingFileCase{"close button", "close-tutorial-button.txt",
                                    {"Failed to load close help button.", "Failed to load tutorial"}, false},
                    MissingFileCase{"menu", "vnx-hud-menu.txt", {"Failed to load HUD!"}, true},
                    MissingFileCase{"menu button", "vnx-hud-button.txt", {"Failed to load HUD!"}, true},
                    MissingFileCase{"floater", "pet-floater.bill", {"Failed to load floaters"}, true, true},
                    MissingFileCase{"flower", "no-flower.leaf", {"Failed to load flowers"}, true, true,
                                    "pet-flower-leaf"}),
    CaseName());

struct Layout
{
    int players;
    std::vector<std::vector<float>> rects;
    // Per viewport: the mouse style (true) or the joystick's, and the avatar's id it follows.
    std::vector<bool> mouse;
    std::vector<int> avatars;
};

class PlayLayouts : public PlayState, public testing::WithParamInterface<Layout>
{
};

TEST_P(PlayLayouts, EveryNewGameBuildsTheViewportsCamerasAndStylesOfTheLayout)
{
    const Layout& layout = GetParam();
    LoadPlay();
    Engine::Instance()->SetConfigValue("num_players", std::to_string(layout.players).c_str());
    StartGame(2);
    ASSERT_EQ(play->GetViewports().size(), layout.rects.size());
    int firstId = -1;
    std::vector<int> oldIds;
    for (size_t i = 0; i < layout.rects.size(); ++i) {
        const RCPtr<PlayerScreen>& screen = play->GetViewports()[i];
        EXPECT_NE(dynamic_cast<RoadScreen*>(screen.GetPtr()), nullptr);
        EXPECT_EQ(screen->GetOwner(), play.GetPtr());
        float r[4];
        screen->GetRect(&r[0], &r[1], &r[2], &r[3]);
        EXPECT_EQ(std::vector<float>(r, r + 4), layout.rects[i]) << "viewport " << i;

        auto* camera = dynamic_cast<SimpleTargetCamera*>(screen->GetCamera().GetPtr());
        ASSERT_NE(camera, nullptr);
        if (firstId < 0) {
            firstId = camera->GetId();
            EXPECT_GE(firstId, 40000);
        }
        EXPECT_EQ(camera->GetId(), firstId + static_cast<int>(i));
        EXPECT_EQ(Engine::Instance()->GetGameObject(camera->GetId()).GetPtr(), camera) << "filed for messages";
        EXPECT_EQ(camera->GetRoomId(), CameraFiling::CAMERA_ROOM);
        const Vec3f at = camera->GetOrientation()->GetVertex();
        EXPECT_EQ(at.x, 0.0f);
        EXPECT_EQ(at.y, 10.0f);
        EXPECT_EQ(at.z, 20.0f);
        EXPECT_EQ(camera->GetOrientation()->GetYRot(), 180.0f);
        EXPECT_EQ(Id(camera->GetTarget().GetPtr()), std::to_string(layout.avatars[i]));
        EXPECT_EQ(Id(camera->GetPlayer()), std::to_string(layout.avatars[i]));
        EXPECT_EQ(play->GetCamera(static_cast<int>(i)), camera);
        oldIds.push_back(camera->GetId());
    }
    EXPECT_EQ(play->GetCamera(static_cast<int>(layout.rects.size())), nullptr);
    EXPECT_EQ(play->GetCamera(-1), nullptr);

    // Each viewport's style: the layout's kind, the viewport's avatar and camera, and a
    // RoadAction of its own for the same avatar.
    const auto& styles = play->GetControlStyles();
    ASSERT_EQ(styles.size(), layout.rects.size());
    for (size_t i = 0; i < styles.size(); ++i) {
        const ControlStyle* style = styles[i].GetPtr();
        EXPECT_EQ(dynamic_cast<const ControlStylePetMouse*>(style) != nullptr, layout.mouse[i]) << i;
        EXPECT_EQ(dynamic_cast<const ControlStyleJoystick*>(style) != nullptr, !layout.mouse[i]) << i;
        EXPECT_EQ(Id(style->GetPlayer().GetPtr()), std::to_string(layout.avatars[i])) << i;
        EXPECT_EQ(style->GetCamera().GetPtr(), play->GetCamera(static_cast<int>(i))) << i;
        const auto* action = dynamic_cast<const RoadAction*>(style->GetPlayerAction().GetPtr());
        ASSERT_NE(action, nullptr) << i;
        EXPECT_EQ(Id(action->GetPlayer().GetPtr()), std::to_string(layout.avatars[i])) << i;
    }

    // A second game erases the first game's cameras.
    Engine::Instance()->ResetGame(false);
    for (const int id : oldIds) {
        EXPECT_FALSE(Engine::Instance()->GetGameObject(id)) << id;
    }
    EXPECT_EQ(play->GetViewports().size(), layout.rects.size());
}

INSTANTIATE_TEST_SUITE_P(
    NumPlayers, PlayLayouts,
    testing::Values(Layout{1, {{0, 0, 1, 1}}, {true}, {1}},
                    Layout{2, {{0, 0, 1, 0.49f}, {0, 0.51f, 1, 1}}, {true, false}, {1, 2}},
                    Layout{3,
                           {{0, 0, 0.49f, 0.49f}, {0, 0.51f, 0.49f, 1}, {0.51f, 0, 1, 0.49f}, {0.51f, 0.51f, 1, 1}},
                           {false, false, false, false},
                           {1, 2, 1, 1}}));

TEST_F(PlayState, ANewGamePutsAvatarZeroAtItsStartInRoomZeroAfterEveryEarlierReset)
{
    LoadPlay();
    const RCPtr<MovingResetState> earlier = new MovingResetState;
    Engine::Instance()->AddState("pet-demo", earlier.GetPtr());
    StartGame();
    RecordingAvatar* avatar = Avatar();
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(GetPlayerObject(0), avatar);
    EXPECT_EQ(GetPlayerObject(1), nullptr) << "a zoo of one avatar";
    avatar->SetMouseDown(true);
    Engine::Instance()->ResetGame(false);
    const Vec3f at = avatar->GetOrientation()->GetVertex();
    EXPECT_EQ(at.x, 5.0f);
    EXPECT_EQ(at.y, 2.0f);
    EXPECT_EQ(at.z, 10.0f);
    EXPECT_EQ(avatar->GetOrientation()->GetYRot(), 0.0f);
    EXPECT_EQ(level->GetCurrentRoomId(), 0);
    EXPECT_EQ(avatar->GetRoomId(), 0);
    EXPECT_EQ(Engine::Instance()->GetGameObjectsInRoom(level->GetId(), 0).count(1), 1u);
    EXPECT_FALSE(avatar->IsMouseDown());
}

TEST_F(PlayState, AFrameUpdatesTheCameraOnceThenTheRoomThenCollidesThenTheHook)
{
    LoadPlay();
    const RCPtr<Prop> around = new Prop(100, Vec3f(0, 0, 0), 100.0f);
    StartGame(1, {around});
    // A camera that counts its updates in place of viewport 0's.
    struct CountingCamera : SimpleTargetCamera {
        void Update() override { Log().push_back("camera"); }
    };
    play->GetViewports()[0]->SetCamera(new CountingCamera);
    Enter(*play);
    Log().clear();
    play->Update();
    EXPECT_THAT(Log(), ElementsAre("camera", "update avatar", "update 100", "touch 100 by 1", "touch 100 by 1", "post"));

    Log().clear();
    for (int frame = 0; frame < 30; ++frame) {
        RunFrame();
    }
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "camera"), 30) << "one camera update a frame, none in the draw";
}

// The online replies that have come in are handled first in a frame: what the world does in
// that frame already sees them.
TEST_F(PlayState, AFrameHandlesTheOnlineRepliesBeforeTheWorldMoves)
{
    OnlineServerScope online;
    LoadPlay();
    NamePlayer("replied");
    PetPlayerInfo* const record = GetPetPlayerInfo(0);
    const RCPtr<Prop> prop = new Prop(100, Vec3f(0, 0, 0), 1.0f);
    StartGame(1, {prop});
    Enter(*play);
    std::vector<int> seen;
    prop->onUpdate = [&] { seen.push_back(record->GetOnlineId()); };
    OnlineManager::Instance()->RequestPlayerId(record);
    ASSERT_TRUE(OnlineServerScope::PumpUntil([&] { return record->GetOnlineId() != -1; }, [&] { play->Update(); }));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), record->GetOnlineId()) << "the frame the reply was handled in";
}

// Occluders are made opaque before the collision pass, so only one the avatar still meets fades.
TEST_F(PlayState, EachFrameOnlyTheOccludersTheAvatarStillMeetsFade)
{
    struct Screen : Occluder {
        const char* GetTypeName() const override { return "screen"; }
    };
    LoadPlay();
    StartGame();
    const Vec3f at = Avatar()->GetBoundingSphere()->GetCentre();
    const RCPtr<Screen> behind = new Screen;
    const RCPtr<Screen> away = new Screen;
    for (const RCPtr<Screen>& screen : {behind, away}) {
        screen->SetId(screen == behind ? 300 : 301);
        screen->SetRoomId(0);
        level->AddGameObject(RCPtr<GameObject>(screen.GetPtr()));
    }
    behind->SetBox(BoundingBox(at.x - 1, at.x + 1, at.y - 1, at.y + 1, at.z - 1, at.z + 1));
    behind->UpdateBoundingSphere(Matrix::Identity());
    away->SetOpaque(false);
    play->Update();
    EXPECT_TRUE(behind->IsFading());
    EXPECT_FALSE(away->IsFading());

    behind->SetBox(BoundingBox(at.x + 5, at.x + 6, at.y - 1, at.y + 1, at.z - 1, at.z + 1));
    behind->UpdateBoundingSphere(Matrix::Identity());
    play->Update();
    EXPECT_FALSE(behind->IsFading());
}

// The avatar and one other object a frame collide with their room; props are neither pets nor
// avatars, so their turns do nothing, and whatever is out of play neither collides nor is met.
TEST_F(PlayState, TheCollisionPassTakesTheAvatarAndOneObjectAFrameAndSkipsWhatIsOutOfPlay)
{
    LoadPlay();
    const RCPtr<Prop> near = new Prop(5000, Vec3f(0, 0, 0), 100.0f);
    const RCPtr<Prop> dying = new Prop(5001, Vec3f(0, 0, 0), 100.0f);
    const RCPtr<Prop> far = new Prop(6000, Vec3f(500, 0, 0), 1.0f);
    StartGame(1, {near, dying, far});
    dying->SetState(GameObject::STATE_DYING);
    Log().clear();
    // Turns: the avatar (the cursor starts below id 1), 5000, 5001, 6000, then the wrap gives
    // the second object, 5000, and the next frame the first, the avatar again.
    const std::vector<int> touches = {2, 1, 1, 1, 1, 2};
    for (size_t frame = 0; frame < touches.size(); ++frame) {
        Log().clear();
        play->CheckCollisions();
        EXPECT_EQ(std::count(Log().begin(), Log().end(), "touch 5000 by 1"), touches[frame]) << "frame " << frame;
        EXPECT_EQ(std::count_if(Log().begin(), Log().end(), [](const std::string& line) {
                      return line.find("collide") == 0 || line.find("5001") != std::string::npos ||
                             line.find("6000") != std::string::npos;
                  }),
                  0)
            << "frame " << frame;
    }

    for (const int state : {GameObject::STATE_REMOVED, GameObject::STATE_DYING}) {
        Avatar()->SetState(state);
        Log().clear();
        play->CheckCollisions();
        EXPECT_THAT(Log(), IsEmpty()) << "avatar in state " << state;
    }
}

// A portal fired by the avatar's collision takes another object away: the rest of the pass
// does not touch it.
TEST_F(PlayState, AnObjectMovedAwayDuringThePassIsNotTouchedAgain)
{
    LoadPlay();
    const RCPtr<Prop> portal = new Prop(100, Vec3f(0, 0, 0), 100.0f);
    const RCPtr<Prop> other = new Prop(101, Vec3f(0, 0, 0), 100.0f);
    StartGame(1, {portal, other});
    portal->onTouch = [] { Engine::Instance()->SetGameObjectRoom(101, 1); };
    Log().clear();
    play->CheckObjectCollisions(Avatar());
    EXPECT_THAT(Log(), ElementsAre("touch 100 by 1"));
}

struct Clock
{
    float hours;
    float light;
};

class LightLevels : public PlayState, public testing::WithParamInterface<Clock>
{
};

TEST_P(LightLevels, TheSkysTimeOfDaySetsTheLightLevel)
{
    LoadPlay();
    StartGame();
    Engine::Instance()->SetSky(RCPtr<DayNightSkyBase>(new ClockSky(GetParam().hours)));
    play->UpdateWorld();
    EXPECT_FLOAT_EQ(play->GetLightLevel(), GetParam().light);
}

INSTANTIATE_TEST_SUITE_P(Hours, LightLevels,
                         testing::Values(Clock{0, 0.5f}, Clock{3, 0.75f}, Clock{6, 1.0f}, Clock{12, 1.0f},
                                         Clock{18, 1.0f}, Clock{21, 0.75f}, Clock{24, 0.5f}));

TEST_F(PlayState, WithoutASkyTheLightIsFullAndAtThreeTheSceneIsDrawnBluish)
{
    LoadPlay();
    // The load installs the zoo's sky; this game has none.
    Engine::Instance()->SetSky(RCPtr<DayNightSkyBase>());
    StartGame();
    play->UpdateWorld();
    EXPECT_EQ(play->GetLightLevel(), 1.0f);

    Engine::Instance()->SetSky(RCPtr<DayNightSkyBase>(new ClockSky(3.0f)));
    play->UpdateWorld();
    gl->Clear();
    play->Draw();
    const auto colours = gl->Named("SetColour");
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.front().args, (std::vector<float>{0.75f, 0.75f, 1.0f, 1.0f}));
}

// Props, one for each pair of draw flags (draw last, second pass), show the order of a viewport's
// passes; the pick comes once they are all drawn, once a frame, from viewport 0 (its point read
// after the second-pass early objects).
TEST_F(PlayState, TheSceneDrawsItsPassesInOrderAndPicksOnceAFrameInViewportZeroWhileHeld)
{
    LoadPlay();
    Engine::Instance()->SetConfigValue("num_players", "2");
    std::vector<RCPtr<Prop>> props;
    const bool flags[4][2] = {{false, true}, {false, false}, {true, false}, {true, true}};
    for (int i = 0; i < 4; ++i) {
        RCPtr<Prop> prop = new Prop(11 + i, Vec3f(0, 0, -5), 0.5f);
        prop->SetDrawLast(flags[i][0]);
        prop->SetSecondPass(flags[i][1]);
        props.push_back(prop);
    }
    StartGame(2, props);
    gl->SetMouseToWorldResult(0, 0, -5);
    const auto drawsAndClicks = [] {
        std::vector<std::string> kept;
        for (const std::string& line : Log()) {
            if (line.find("draw 1") == 0 || line.find("click") == 0) {
                kept.push_back(line);
            }
        }
        return kept;
    };

    // Left half: viewport 0.
    MoveMouse(100, 240);
    Avatar()->SetMouseDown(true);
    play->Draw();
    EXPECT_THAT(drawsAndClicks(), ElementsAre("draw 11", "draw 12", "draw 13", "draw 14", "click 11", "draw 11",
                                              "draw 12", "draw 13", "draw 14"));
    EXPECT_EQ(Avatar()->GetDestination().z, -5.0f);

    const struct {
        int x;
        bool held;
    } noPick[] = {{100, false}, {500, true}, {-1, true}};
    for (const auto& c : noPick) {
        Log().clear();
        MoveMouse(c.x, 240);
        Avatar()->SetMouseDown(c.held);
        play->Draw();
        EXPECT_EQ(std::count(Log().begin(), Log().end(), "click 11"), 0) << c.x << " held " << c.held;
    }
}

// A press and its release between two frames, as a quick click falls on a slow machine: the next
// frame picks once, at the place of the press, and the frame after that does not pick again.
TEST_F(PlayState, AClickBetweenTwoFramesPicksOnceWhereItWasPressed)
{
    LoadPlay();
    std::vector<RCPtr<Prop>> props = {new Prop(11, Vec3f(0, 0, -5), 0.5f)};
    StartGame(1, props);
    Enter(*play);
    gl->SetMouseToWorldResult(0, 0, -5);
    MoveMouse(100, 240);
    Engine::Instance()->OnMouseButton(true, MouseModifiers{});
    MoveMouse(300, 100);
    Engine::Instance()->OnMouseButton(false, MouseModifiers{});
    Log().clear();
    gl->Clear();
    play->Draw();
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "click 11"), 1);
    ASSERT_EQ(gl->Named("MouseToWorld").size(), 1u);
    EXPECT_EQ(gl->Named("MouseToWorld").at(0).args, (std::vector<float>{100, 240}));
    EXPECT_EQ(Avatar()->GetDestination().z, -5.0f);
    Log().clear();
    play->Draw();
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "click 11"), 0);
}

struct PickCase
{
    const char* name;
    // The second prop, beside one at the origin of radius 2.
    Vec3f centre;
    float radius;
    int state;
    bool ownVolume;
    Vec3f point;
    const char* found;
};

class Picks : public PlayState, public testing::WithParamInterface<PickCase>
{
};

TEST_P(Picks, TheObjectUnderAPointIsTheNearestCentreWhoseSphereHoldsIt)
{
    const PickCase& c = GetParam();
    LoadPlay();
    const RCPtr<Prop> first = new Prop(20, Vec3f(0, 0, 0), 2.0f);
    const RCPtr<Prop> second = new Prop(21, c.centre, c.radius, c.ownVolume);
    StartGame(1, {first, second});
    second->SetState(c.state);
    // The avatar stands far off, at its start.
    EXPECT_EQ(Id(FindObjectAtPoint(c.point)), c.found) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Picks,
    testing::Values(PickCase{"nearer", {1.5f, 0, 0}, 2.0f, 0, true, {1.0f, 0, 0}, "21"},
                    PickCase{"farther", {3.0f, 0, 0}, 3.0f, 0, true, {0.5f, 0, 0}, "20"},
                    PickCase{"radius equals distance", {3.0f, 0, 0}, 1.0f, 0, true, {2.0f, 0, 0}, "none"},
                    PickCase{"removed", {1.5f, 0, 0}, 2.0f, GameObject::STATE_REMOVED, true, {1.0f, 0, 0}, "20"},
                    PickCase{"no own volume", {1.5f, 0, 0}, 2.0f, 0, false, {1.0f, 0, 0}, "20"},
                    PickCase{"nothing there", {1.5f, 0, 0}, 2.0f, 0, true, {40.0f, 0, 0}, "none"}));

TEST_F(PlayState, TheSortSceneAndTheCamerasAreNeverPicked)
{
    LoadPlay();
    StartGame();
    SortScene* scene = SortScene::GetOrCreate(level.GetPtr(), 0);
    ASSERT_NE(scene, nullptr);
    const Vec3f centre = scene->GetBoundingSphere()->GetCentre();
    EXPECT_EQ(FindObjectAtPoint(centre), nullptr);
    const Vec3f camera = play->GetCamera(0)->GetOrientation()->GetVertex();
    EXPECT_EQ(FindObjectAtPoint(camera), nullptr);
}

TEST_F(PlayState, EscapeGoesToTheAvatarWhenPressedAndPausesWhenReleased)
{
    LoadPlay();
    StartGame();
    Enter(*play);
    Log().clear();
    Engine::Instance()->OnKey(KEY_ESCAPE, true);
    Engine::Instance()->OnKey(KEY_A, true);
    Engine::Instance()->OnKey(KEY_A, false);
    EXPECT_EQ(Current(), play.GetPtr());
    EXPECT_THAT(Log(), ElementsAre("key 27 down", "key 65 down", "key 65 up"));
    Log().clear();
    Camera* const camera = play->GetCamera(0);
    Engine::Instance()->OnKey(KEY_ESCAPE + 256, false);
    EXPECT_EQ(Current(), paused.GetPtr()) << "Escape is compared as a byte";
    EXPECT_THAT(Log(), IsEmpty());
    // The pause draws the play view through player 0's camera, which stays.
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(play->GetCamera(0), camera);
}

TEST_F(PlayState, TheEscButtonPausesAtOnceAndAClickElsewhereHoldsTheAvatarUntilTheRelease)
{
    LoadPlay();
    StartGame();
    Enter(*play);
    // Over the button (top left) the click is the button's, not a walk.
    MoveMouse(5, 5);
    RunFrame();
    Engine::Instance()->OnMouseButton(true, MouseModifiers{});
    EXPECT_FALSE(Avatar()->IsMouseDown());
    EXPECT_EQ(Current(), play.GetPtr());
    Engine::Instance()->OnMouseButton(false, MouseModifiers{});
    EXPECT_EQ(Current(), paused.GetPtr());
    EXPECT_FALSE(Avatar()->IsMouseDown());

    Enter(*play);
    MoveMouse(320, 300);
    RunFrame();
    Engine::Instance()->OnMouseButton(true, MouseModifiers{});
    EXPECT_TRUE(Avatar()->IsMouseDown());
    Engine::Instance()->OnMouseButton(false, MouseModifiers{});
    EXPECT_FALSE(Avatar()->IsMouseDown());
    EXPECT_EQ(Current(), play.GetPtr());
}

// Clicks that something on the screen takes, made as a touch screen or a remote desktop makes
// them: the press and the release where the pointer is, with no move and no frame before them.
// Each runs what it lands on and none is a walk.
struct TakenClick {
    const char* what;
    // The text the hint box shows first ("" for none), and how long the play runs then.
    const char* hint;
    int framesBefore;
    float column;
    float row;
    // Where the click is made, in screen cells; a negative column: on the heads-up button.
    // Runs of the heads-up button under the click, the box still open, the pause reached.
    int commandRuns;
    bool boxOpen;
    bool paused;
};

class TakenClicks : public PlayState, public testing::WithParamInterface<TakenClick>
{
};

TEST_P(TakenClicks, RunWhatTheyLandOnAndWalkNowhere)
{
    const TakenClick& c = GetParam();
    LoadPlay();
    StartGame();
    Enter(*play);
    const RCPtr<CountingCommand> command = new CountingCommand;
    HudMenu::Instance()->SetButton(0, "Item", RCPtr<PetCommand>(command.GetPtr()));
    if (*c.hint) {
        TutorialBox::Instance()->AddText(c.hint);
    }
    for (int i = 0; i < c.framesBefore; ++i) {
        RunFrame();
    }
    Log().clear();
    float column = c.column;
    float row = c.row;
    // On the heads-up button where it is, sliding or settled.
    if (column < 0.0f) {
        const GuiTextButton* button = HudMenu::Instance()->GetButton(0);
        ASSERT_NE(button, nullptr);
        button->GetAbsolutePos(row, column);
        column += button->GetWidth() * 0.5f;
        row += button->GetHeight() * 0.5f;
    }
    SetMousePosition(MouseX(column, 640), MouseY(row, 480));
    Engine::Instance()->OnMouseButton(true, MouseModifiers{});
    EXPECT_FALSE(Avatar()->IsMouseDown()) << c.what;
    Engine::Instance()->OnMouseButton(false, MouseModifiers{});
    EXPECT_EQ(command->runs, c.commandRuns) << c.what;
    EXPECT_EQ(TutorialBox::Instance()->IsOpen(), c.boxOpen) << c.what;
    EXPECT_EQ(Current() == paused.GetPtr(), c.paused) << c.what;
    if (!c.paused) {
        play->Draw();
        ExpectNoPick(c.what);
    }
}

// The hint box's close button lies at columns 17.6 to 20.6, rows 13.9 to 14.8; the one heads-up
// button settles at columns 9 to 16, rows 14 to 15.5, under the box, after its slide and bounce;
// the Esc button lies at the top left.
INSTANTIATE_TEST_SUITE_P(
    Cases, TakenClicks,
    testing::Values(
        TakenClick{"the close that ends the last page", "abcdefghijkl", 20, 19.1f, 14.35f, 0, false, false},
        TakenClick{"a click on the box that shows the whole page", "abcdefghijklmnopqrstuvwxyz", 12, 12.5f, 14.75f, 0,
                   true, false},
        TakenClick{"a heads-up button", "", 45, -1.0f, 0.0f, 1, false, false},
        TakenClick{"the Esc button", "", 10, 0.7f, 0.4f, 0, false, true},
        // 12 characters and 5 s: the box has closed by itself eight frames before the click that
        // was meant for it, and the heads-up button has come into its place.
        TakenClick{"a heads-up button just after the box closed by itself", "abcdefghijkl*", 12 + 151 + 8, -1.0f, 0.0f,
                   0, false, false},
        // The player aims at Close on the last page and presses as the page turns by itself: to
        // the player the click ended the page, and the ground under the button is no walk.
        TakenClick{"the close as the last page turned by itself", "abcdefghijkl*", 12 + 151 + 2, 19.1f, 14.35f, 0, false,
                   false},
        TakenClick{"a heads-up button a while after the box closed by itself", "abcdefghijkl*", 12 + 151 + 45, -1.0f,
                   0.0f, 1, false, false}),
    CaseName());

// The Esc button, greyed while the hint box shows, answers the first click once the box is
// gone, whether the box went by its close button or a click on it, and whether the click on Esc
// comes person-style (a move, then frames) or in the same instant as the close.
struct EscAfterClose {
    const char* what;
    // Where the click that closes the box is made, in screen cells.
    float closeColumn;
    float closeRow;
    // Frames drawn between the close and the click on Esc, the pointer moved before them.
    int framesBetween;
};

class EscAfterCloses : public PlayState, public testing::WithParamInterface<EscAfterClose>
{
};

TEST_P(EscAfterCloses, PauseAtTheFirstClick)
{
    const EscAfterClose& c = GetParam();
    LoadPlay();
    StartGame();
    Enter(*play);
    TutorialBox::Instance()->AddText("abcdefghijkl");
    for (int i = 0; i < 20; ++i) {
        RunFrame();
    }
    MoveMouse(MouseX(c.closeColumn, 640), MouseY(c.closeRow, 480));
    RunFrame();
    Engine::Instance()->OnMouseButton(true, MouseModifiers{});
    Engine::Instance()->OnMouseButton(false, MouseModifiers{});
    ASSERT_FALSE(TutorialBox::Instance()->IsVisible()) << c.what;
    if (c.framesBetween > 0) {
        MoveMouse(MouseX(0.7f, 640), MouseY(0.4f, 480));
        for (int i = 0; i < c.framesBetween; ++i) {
            RunFrame();
        }
    } else {
        SetMousePosition(MouseX(0.7f, 640), MouseY(0.4f, 480));
    }
    Engine::Instance()->OnMouseButton(true, MouseModifiers{});
    Engine::Instance()->OnMouseButton(false, MouseModifiers{});
    EXPECT_EQ(Current(), paused.GetPtr()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EscAfterCloses,
    testing::Values(EscAfterClose{"the close button, then Esc at once", 19.1f, 14.35f, 0},
                    EscAfterClose{"a click on the box, then Esc at once", 12.0f, 12.5f, 0},
                    EscAfterClose{"the close button, then Esc a frame later", 19.1f, 14.35f, 1},
                    EscAfterClose{"the close button, then Esc person-style", 19.1f, 14.35f, 10},
                    EscAfterClose{"a click on the box, then Esc person-style", 12.0f, 12.5f, 10}),
    CaseName());

// A press and a drag made while the play camera glides into the first-person view or looks
// through it: the drag is the camera's, which turns once it looks through, from the pointer's
// place and not from where the pointer was before the glide, and no press of it walks the
// avatar, during the glide or after it.
struct CameraDrag {
    const char* what;
    // Whether the avatar is on its way somewhere as the glide starts.
    bool walkingBefore;
    // Whether the camera was looked through and left with the pointer elsewhere before.
    bool lookedThroughBefore;
    // Frames after the glide in starts before the press, and frames the button is held; the
    // pointer moves right in the last five of them.
    int framesBefore;
    int framesHeld;
    bool turns;
};

class CameraDrags : public PlayState, public testing::WithParamInterface<CameraDrag>
{
};

TEST_P(CameraDrags, TurnTheViewAndWalkNobody)
{
    const CameraDrag& c = GetParam();
    LoadPlay();
    StartGame();
    Enter(*play);
    PetCamera* camera = GetPetCamera(0);
    ASSERT_NE(camera, nullptr);
    if (c.lookedThroughBefore) {
        MoveMouse(600, 450);
        SetPetCameraFirstPerson(true);
        for (int i = 0; i < 40; ++i) {
            RunFrame();
        }
        SetPetCameraFirstPerson(false);
        for (int i = 0; i < 40; ++i) {
            RunFrame();
        }
    }
    MoveMouse(320, 300);
    RunFrame();
    if (c.walkingBefore) {
        Avatar()->SetDestination(Vec3f(0, 0, -20));
    }
    SetPetCameraFirstPerson(true);
    for (int i = 0; i < c.framesBefore; ++i) {
        RunFrame();
    }
    Log().clear();
    Engine::Instance()->OnMouseButton(true, MouseModifiers{});
    for (int i = 0; i < c.framesHeld; ++i) {
        if (i >= c.framesHeld - 5) {
            MoveMouse(320 + 20 * (i - c.framesHeld + 6), 300);
        }
        RunFrame();
    }
    Engine::Instance()->OnMouseButton(false, MouseModifiers{});
    // On until the glide has ended whenever the press came.
    for (int i = 0; i < 30; ++i) {
        RunFrame();
    }
    EXPECT_FALSE(Avatar()->IsMouseDown()) << c.what;
    EXPECT_FALSE(Avatar()->IsWalking()) << c.what;
    ExpectNoPick(c.what);
    EXPECT_TRUE(camera->IsFirstPerson()) << c.what;
    EXPECT_EQ(camera->GetFirstPersonCamera().GetYawOffset() != 0.0f, c.turns) << c.what;
    // The pointer moved across only: the view turns from where it is, with no jump up or down.
    EXPECT_EQ(camera->GetFirstPersonCamera().GetPitchOffset(), 0.0f) << c.what;
}

// The glide takes 30 frames of 1/30 s.
INSTANTIATE_TEST_SUITE_P(Cases, CameraDrags,
                         testing::Values(CameraDrag{"pressed in the glide, dragged once looking through", false, false, 2, 40, true},
                                         CameraDrag{"pressed and dragged within the glide", false, false, 5, 10, false},
                                         CameraDrag{"pressed and dragged while looking through", false, false, 40, 10, true},
                                         CameraDrag{"the avatar on its way as the glide starts", true, false, 40, 10, true},
                                         CameraDrag{"pressed in the glide of a second look with the pointer moved",
                                                    false, true, 2, 40, true}),
                         CaseName());

// Escape released while the button is held: the pause must not leave the avatar holding on,
// or it would follow the cursor unheld after the resume.
TEST_F(PlayState, PausingWithTheButtonHeldLetsTheAvatarGo)
{
    LoadPlay();
    StartGame();
    Enter(*play);
    MoveMouse(320, 300);
    Engine::Instance()->OnMouseButton(true, MouseModifiers{});
    ASSERT_TRUE(Avatar()->IsMouseDown());
    Engine::Instance()->OnKey(KEY_ESCAPE, false);
    EXPECT_EQ(Current(), paused.GetPtr());
    EXPECT_FALSE(Avatar()->IsMouseDown());
}

TEST_F(PlayState, ActionButtonsActOncePerPressAndTheStickKeysAndMouseMoveNobody)
{
    LoadPlay();
    StartGame();
    Enter(*play);
    Engine* engine = Engine::Instance();
    const Vec3f start = Avatar()->GetPosition();
    const std::function<void(bool)> buttons[] = {
        [engine](bool down) { engine->OnRedButton(down); },
        [engine](bool down) { engine->OnBlueButton(down); },
        [engine](bool down) { engine->OnGreenButton(down); },
    };
    for (const auto& button : buttons) {
        Log().clear();
        button(true);
        button(false);
        EXPECT_THAT(Log(), ElementsAre("act"));
    }
    Log().clear();
    for (const bool down : {true, false}) {
        engine->OnUpKey(down);
        engine->OnDownKey(down);
        engine->OnLeftKey(down);
        engine->OnRightKey(down);
    }
    engine->OnJoystickX(1.0f);
    engine->OnJoystickY(1.0f);
    MoveMouse(10, 10);
    for (const RCPtr<ControlStyle>& style : play->GetControlStyles()) {
        style->Update();
    }
    EXPECT_THAT(Log(), IsEmpty());
    const Vec3f now = Avatar()->GetPosition();
    EXPECT_EQ(now.x, start.x);
    EXPECT_EQ(now.z, start.z);
}

TEST_F(PlayState, EnteringPlaysTheZoosSongAndEachViewportDrawsTheEscButton)
{
    LoadPlay();
    Engine::Instance()->SetConfigValue("num_players", "2");
    StartGame(2);
    Engine::Instance()->PlaySong("before.it");
    Enter(*play);
    ASSERT_FALSE(sound->calls.empty());
    EXPECT_NE(sound->calls.back().find("PlaySong"), std::string::npos);
    EXPECT_NE(sound->calls.back().find("vnx2.it"), std::string::npos) << sound->calls.back();
    ASSERT_TRUE(play->GetEscButton());
    gl->Clear();
    play->Draw2d();
    // Each viewport sets its own viewport and prints the button's caption there; the window's
    // viewport comes back at the end.
    std::vector<std::vector<float>> viewports;
    std::vector<int> printsAfter;
    for (const RecordingGL::Call& call : gl->Calls()) {
        if (call.name == "Viewport") {
            viewports.push_back(call.args);
            printsAfter.push_back(0);
        } else if (call.name == "PushAttrib" && !printsAfter.empty()) {
            ++printsAfter.back();
        }
    }
    EXPECT_EQ(viewports, (std::vector<std::vector<float>>{{0, 0, 313, 480}, {326, 0, 313, 480}, {0, 0, 640, 480}}));
    EXPECT_EQ(printsAfter, (std::vector<int>{1, 1, 0}));
}

TEST_F(PlayState, WhileTheHintBoxShowsAClickOnItIsItsOneOnTheZooWalksTheEscButtonIsGreyedAndTheMenuHidden)
{
    LoadPlay();
    StartGame();
    Enter(*play);
    const RCPtr<CountingCommand> command = new CountingCommand;
    HudMenu::Instance()->SetButton(0, "Take", RCPtr<PetCommand>(command.GetPtr()));
    TutorialBox* box = TutorialBox::Instance();
    box->AddText("abcdefghijklmnop@second page@third page");
    for (int frame = 0; frame < 12; ++frame) {
        RunFrame();
    }
    EXPECT_FALSE(play->GetEscButton()->IsEnabled());
    // A click on the view, on the Esc button and on the filled button's place: a walk only for
    // the first, as the welcome asks; no pause and no command; the first two, off the box, leave
    // its page as it was, and the third, on the box, shows the whole page.
    struct Click {
        float column;
        float row;
        bool walks;
    };
    for (const Click& click : {Click{12.0f, 8.0f, true}, Click{1.0f, 0.5f, false}, Click{12.5f, 14.7f, false}}) {
        MoveMouse(MouseX(click.column, 640), MouseY(click.row, 480));
        RunFrame();
        Engine::Instance()->OnMouseButton(true, MouseModifiers{});
        EXPECT_EQ(Avatar()->IsMouseDown(), click.walks) << click.column << ", " << click.row;
        Engine::Instance()->OnMouseButton(false, MouseModifiers{});
        EXPECT_EQ(Current(), play.GetPtr());
    }
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->GetPageIndex(), 0);
    EXPECT_EQ(box->GetCharsShown(), 16);
    EXPECT_EQ(command->runs, 0);
    EXPECT_FALSE(play->GetEscButton()->IsEnabled());
    box->Clear();
    RunFrame();
    EXPECT_TRUE(play->GetEscButton()->IsEnabled());
}

TEST_F(PlayState, APressOnAHeadsUpButtonRunsItsCommandAndIsNoWalk)
{
    LoadPlay();
    StartGame();
    Enter(*play);
    const RCPtr<CountingCommand> command = new CountingCommand;
    HudMenu::Instance()->SetButton(0, "Take", RCPtr<PetCommand>(command.GetPtr()));
    for (int frame = 0; frame < 60; ++frame) {
        RunFrame();
    }
    MoveMouse(MouseX(12.5f, 640), MouseY(14.7f, 480));
    RunFrame();
    Engine::Instance()->OnMouseButton(true, MouseModifiers{});
    EXPECT_FALSE(Avatar()->IsMouseDown());
    Engine::Instance()->OnMouseButton(false, MouseModifiers{});
    EXPECT_EQ(command->runs, 1);
}

TEST_F(PlayState, ANewGameEmptiesTheBoxAndTheMenuAndEachFrameCountsPlayerZerosTimeAndHearts)
{
    LoadPlay();
    const RCPtr<PetPlayerInfo> record = new PetPlayerInfo(0, "ann");
    Engine::Instance()->GetGameState()->AddPlayerInfo(record.GetPtr());
    HudMenu::Instance()->SetButton(1, "Drop", RCPtr<PetCommand>(new CountingCommand));
    TutorialBox::Instance()->AddText("from the last game");
    StartGame();
    EXPECT_FALSE(TutorialBox::Instance()->IsVisible());
    EXPECT_FALSE(HudMenu::Instance()->GetItem(1)->IsVisible());
    Enter(*play);
    record->AddPendingHearts(2);
    // The counters draw before each frame's step, so the first draw sees no frame time yet.
    for (int frame = 0; frame < 9; ++frame) {
        RunFrame(1.0 / 32.0);
    }
    EXPECT_EQ(record->GetPlayTime(), 0.28125f);
    EXPECT_EQ(record->GetHearts(), 2);
    EXPECT_TRUE(record->GetTutorialFlag(3));
    EXPECT_TRUE(TutorialBox::Instance()->IsVisible()) << "the first hearts' hint";
}

// The avatar's collision gives a portal the player's touch: the room changes, the rest of the
// pass is dropped, and the next frame files the avatar in the new room and updates that room.
TEST_F(PlayState, APortalTheAvatarTouchesTakesItIntoTheDestinationsRoom)
{
    LoadPlay();
    const RCPtr<Level> rooms = LoadThreePortalRooms(Folder(), "portals");
    ASSERT_TRUE(rooms);
    const RCPtr<RecordingAvatar> avatar = new RecordingAvatar;
    avatar->SetId(1);
    avatar->SetRoomId(0);
    rooms->AddGameObject(RCPtr<GameObject>(avatar.GetPtr()));
    const RCPtr<Prop> after = new Prop(30, Vec3f(0, 0, -10), 1.0f);
    after->SetRoomId(0);
    rooms->AddGameObject(RCPtr<GameObject>(after.GetPtr()));
    const RCPtr<Prop> there = new Prop(31, Vec3f(50, 0, 50), 1.0f);
    there->SetRoomId(2);
    rooms->AddGameObject(RCPtr<GameObject>(there.GetPtr()));
    play->OnNewGame();
    play->StartLevel();
    avatar->SetOrientation(Orientation(0, 0, -10, 0, 0, 0));
    avatar->UpdateBoundingSphere(Matrix());
    sound->calls.clear();
    Log().clear();
    play->CheckCollisions();
    EXPECT_EQ(rooms->GetCurrentRoomId(), 2);
    EXPECT_EQ(*avatar->GetOrientation(), Orientation(5, 0, 3, 0, 180, 0));
    EXPECT_EQ(sound->calls.size(), 1u);
    EXPECT_THAT(Log(), IsEmpty()) << "prop 30 of the old room is not touched";

    Log().clear();
    play->Update();
    EXPECT_EQ(Engine::Instance()->GetGameObjectPlace(1), std::make_pair(rooms->GetId(), 2));
    EXPECT_THAT(Log(), ElementsAre("update avatar", "update 31", "post"));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A quit while a game is open, from play or from the pause, saves player 0's zoo once, to
// "<name>.tovu2" in the save folder; a quit before play was entered writes nothing.
TEST_F(PlayState, AQuitWhileAGameIsOpenSavesPlayerZerosZooOnce)
{
    LoadPlay();
    StartGame();
    NamePlayer("bob");
    const std::string saved = GetSaveDir() + "bob.tovu2";
    const struct {
        const char* name;
        bool enterPlay;
        bool pause;
        bool saves;
    } cases[] = {
        {"before play", false, false, false},
        {"in play", true, false, true},
        {"in the pause", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(saved);
        SetGameOpen(false);
        Enter(*a);
        if (c.enterPlay) {
            Enter(*play);
        }
        if (c.pause) {
            Engine::Instance()->OnKey(KEY_ESCAPE, false);
            EXPECT_EQ(Current(), paused.GetPtr());
        }
        RequestQuit();
        EXPECT_EQ(std::filesystem::exists(saved), c.saves);
        std::filesystem::remove(saved);
        RequestQuit();
        EXPECT_FALSE(std::filesystem::exists(saved)) << "saved once";
    }
}

// The saved zoo reads back into the same workers: saved again, it gives the same bytes.
TEST_F(PlayState, TheSavedZooReadsBackToTheSameWorkers)
{
    LoadPlay();
    StartGame(2);
    NamePlayer("bob");
    Enter(*play);
    RequestQuit();
    const std::string first = ReadFile(GetSaveDir() + "bob.tovu2");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first.find("add-pet-player"), std::string::npos) << first;
    Engine::Instance()->ClearGameObjects();
    LevelServer::Instance()->ResetFactory();
    LevelServer::Instance()->ClearCache();
    int answer = LevelFactory::STEP_MORE;
    while (answer == LevelFactory::STEP_MORE) {
        answer = LevelServer::Instance()->LoadLevel(GetSaveDir() + "bob.tovu2", true, 0, false);
    }
    ASSERT_EQ(answer, LevelFactory::STEP_DONE);
    EXPECT_TRUE(Avatar(0));
    EXPECT_TRUE(Avatar(1));
    NamePlayer("ann");
    EXPECT_TRUE(SaveCurrentPlayer());
    EXPECT_EQ(ReadFile(GetSaveDir() + "ann.tovu2"), first);
    std::filesystem::remove(GetSaveDir() + "bob.tovu2");
    std::filesystem::remove(GetSaveDir() + "ann.tovu2");
}

// A save that cannot be written is reported and leaves the last saved game; a name that cannot
// name a file is refused before any file is touched.
TEST_F(PlayState, AFailedSaveKeepsTheOldFileAndABadNameWritesNothing)
{
    LoadPlay();
    StartGame();
    NamePlayer("bob");
    const std::string saved = GetSaveDir() + "bob.tovu2";
    {
        std::ofstream old(saved);
        old << "the last saved game\n";
    }
    testing::internal::CaptureStdout();
    {
        const FileSizeLimit full(8);
        EXPECT_FALSE(SaveCurrentPlayer());
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(out.empty()) << "the failure is reported";
    EXPECT_EQ(ReadFile(saved), "the last saved game\n");
    std::filesystem::remove(saved);

    for (const char* bad : {"../bob", "", "a/b", "bob\n", " bob"}) {
        SCOPED_TRACE(bad);
        NamePlayer(bad);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(SaveCurrentPlayer());
        const std::string report = testing::internal::GetCapturedStdout();
        EXPECT_NE(report.find("cannot name a file"), std::string::npos) << report;
    }
    EXPECT_FALSE(std::filesystem::exists(GetSaveDir() + "../bob.tovu2"));
    EXPECT_FALSE(std::filesystem::exists(GetSaveDir() + ".tovu2"));
    EXPECT_FALSE(std::filesystem::exists(GetSaveDir() + " bob.tovu2"));
}

// Without a player record (no profile chosen) a quit from play saves nothing and says so once,
// and the game is no longer open.
TEST_F(PlayState, WithoutAPlayerRecordAQuitSavesNothing)
{
    LoadPlay();
    StartGame();
    Enter(*play);
    EXPECT_TRUE(IsGameOpen());
    testing::internal::CaptureStdout();
    RequestQuit();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Not saved: there is no player record.\n");
    EXPECT_FALSE(IsGameOpen());
}

} // namespace
