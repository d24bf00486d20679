// The attract mode on a small zoo of four rooms: what an entry sets up (the zoo read again, the
// "game over" record, the room the seed gives with its script, the letterbox, the time-out),
// the ways out, what the rest of the game sees while it plays, and that a real game start or a
// room change in play leaves the player's zoo as it would be without the demo.
#include "support/CaseName.h"
#include "support/GuiTesting.h"
#include "support/HudTesting.h"
#include "support/RoomFiles.h"
#include "support/TestBitmap.h"

#include "core/state/GameState.h"
#include "core/base/Random.h"
#include "game/play/ControlStyleDemo.h"
#include "game/play/EsPetDemo.h"
#include "game/play/EsPetMain.h"
#include "game/screens/EsPetStartGame.h"
#include "game/play/LevelWorkerAddPetPlayer.h"
#include "game/save/PetAccessors.h"
#include "runtime/Engine.h"
#include "runtime/GameHooks.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "world/camera/Camera.h"
#include "world/play/DayNightSkyBase.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/view/HudMenu.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Runs the real demo and play states on small data files written into the test folder, with
// recording states under the names of the title and the main menu, so that leaving the demo shows
// as a change of the current state. Cases enter the demo, advance it in updates of a fixed length,
// then look at the engine, the level server and the records, which are shared by all states. One
// derived fixture feeds single inputs to a running demo; another starts a game twice from one
// seed, without and with the demo registered, and compares the outcomes.
constexpr double kFrame = 0.03333;
constexpr int KEY_A = 65;

// Script r walks to (r + 1, 0, 0) half a second in.
std::string Script(int room) { return "// File version\n1\n1\n0.5\n" + std::to_string(room + 1) + "\n0\n0\n-1\n"; }

// Files come first, then the states that load from them; a case then enters a state and steps it.
// The console text gathered on the way is what most failure messages print.
class DemoMode : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RegisterSceneComponentTypes();
        LevelWorkerAddPetPlayer::Register();
        Engine* engine = Engine::Instance();
        engine->SetSky(RCPtr<DayNightSkyBase>());
        Folder().Write("empty.comp", EmptyScene());
        Folder().Write("room.lite", LightingFile());
        Folder().Write("out.room", "1\nroom.lite\nempty.comp\n1\n0\n");
        // Four rooms in the zoo match the four scripts written below it, and the remainder by 4 in
        // SeedForRoom; a change to one count has to be made in all three places.
        Folder().Write("demo.tovu2", "11\n2\nadd_room\n4\nout.room\nout.room\nout.room\nout.room\n"
                                     "add-pet-player\n1\nplayer\n");
        for (int room = 0; room < 4; ++room) {
            Folder().Write("demo-script" + std::to_string(room) + ".txt", Script(room));
        }
        Folder().Write("vnx1.bmp", MakeBmp(4, 4, Rgb{200, 100, 50}));
        Folder().Write("vnx1-a.bmp", MakeBmp(4, 4, Rgb{255, 255, 255}));
        // The start button at columns 2 to 6, rows 3 to 4.
        Folder().Write("demo-gui-layout.txt",
                       "// File version\n1\n1\ngui-text-button\nstart-button\n0\n4\n1\n2\n3\nStart\nface\n1\n");
        Folder().Write("esc-button.txt", "// File version\n1\n0\n2\n1\n0\n0\nEsc\nface\n1\n");
        WriteHudFiles(Folder());
        WritePlayDecorationFiles(Folder());
        // The tutorial box and the player records belong to singletons, so whatever an earlier
        // test left in them is cleared before the states load.
        TutorialBox::Instance()->Unlock();
        TutorialBox::Instance()->Clear();
        engine->GetGameState()->ClearPlayerInfos();
        title = new RecordingState;
        menu = new RecordingState;
        engine->AddState("pet-title", title.GetPtr());
        engine->AddState("pet-main-menu", menu.GetPtr());
        engine->AddState("pet-main", play.GetPtr());
        ASSERT_TRUE(LoadState(*play)) << console;
        // Loading reads the button layout, so this has to follow the writing of
        // demo-gui-layout.txt; the zoo and its scripts are read only on entry.
        ASSERT_TRUE(LoadState(*demo)) << console;
        engine->AddState("pet-demo", demo.GetPtr());
    }
    // The engine, the HUD menu, the tutorial box and the level server outlive the fixture. The
    // current state is left first, while its objects still exist, and only then are the objects
    // and the cached levels dropped.
    void TearDown() override
    {
        SetGameOpen(false);
        TutorialBox::Instance()->Clear();
        HudMenu::Instance()->Clear();
        Engine* engine = Engine::Instance();
        engine->ChangeStateTo(a, Engine::CHANGE_NOW);
        engine->GetGameState()->ClearPlayerInfos();
        engine->SetSky(RCPtr<DayNightSkyBase>());
        engine->ClearGameObjects();
        LevelServer::Instance()->ClearCache();
        GuiTest::TearDown();
    }

    // The demo entered at once, its console kept.
    void EnterDemo()
    {
        // Replaces what the console held, where Frames adds to it, so a search right after an
        // entry finds that entry's lines only.
        testing::internal::CaptureStdout();
        Enter(*demo);
        console = testing::internal::GetCapturedStdout();
    }
    void Frames(int n)
    {
        testing::internal::CaptureStdout();
        for (int i = 0; i < n; ++i) {
            RunFrame(kFrame);
        }
        console += testing::internal::GetCapturedStdout();
    }
    // The first viewport a frame sets before the state draws: the letterbox's when it is on.
    int FirstViewportY()
    {
        // Forgets the calls recorded so far, so that the first Viewport found below belongs to
        // this draw. The second argument of a viewport call is its y; with no call at all the
        // result is -1, which counts as not letterboxed.
        gl->Clear();
        Engine::Instance()->Draw();
        const auto viewports = gl->Named("Viewport");
        return viewports.empty() ? -1 : static_cast<int>(viewports.front().args[1]);
    }
    // Null when the demo holds no control style, or when its first one is of another type, so
    // callers check it before use.
    const ControlStyleDemo* Style() const
    {
        return demo->GetControlStyles().empty() ? nullptr
                                                : dynamic_cast<ControlStyleDemo*>(demo->GetControlStyles().front().GetPtr());
    }
    // The save folder's files but the error log, which the fixture's missing pictures fill.
    static std::set<std::string> SavedFiles()
    {
        // Only names are compared, not contents; as a set, they do not depend on the order in
        // which the folder lists them.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder().Path())) {
            if (entry.path().filename() != "errors.txt") {
                names.insert(entry.path().filename().string());
            }
        }
        return names;
    }
    // The first seed from 1 up whose first number gives the room.
    static uint32_t SeedForRoom(int room)
    {
        // Has no upper bound: it ends at the first seed that fits. For room 2 that is the first
        // seed whose first draw leaves 2 when divided by 4.
        for (uint32_t seed = 1;; ++seed) {
            SeedRand(seed);
            if (Rand() % 4 == room) {
                // The trial draw used up the number that gives the room, so the source is seeded
                // again and the demo's entry draws that same number first.
                SeedRand(seed);
                return seed;
            }
        }
    }

    RCPtr<EsPetMain> play = new EsPetMain;
    RCPtr<EsPetDemo> demo = new EsPetDemo;
    RCPtr<RecordingState> title;
    RCPtr<RecordingState> menu;
};

TEST_F(DemoMode, EachEntryReadsTheZooAgainInTheSeedsRoomWithTheGameOverRecordUnderTheLetterbox)
{
    // Opened beforehand so that the check for a closed game below shows the entry closing it, not
    // a flag that was never set.
    SetGameOpen(true);
    const std::set<std::string> savedBefore = SavedFiles();
    // Holding on to the last level keeps it alive, so a new level cannot land at the same address
    // and pass for the old one.
    RCPtr<Level> previous;
    // No two neighbours are equal and the order is not ascending, so a demo that kept its last
    // room, or merely counted up, would fail.
    for (const int room : {2, 1, 3, 0}) {
        SCOPED_TRACE("room " + std::to_string(room));
        SeedForRoom(room);
        EnterDemo();
        EXPECT_EQ(console.find("Failed to load demo level"), std::string::npos) << console;
        EXPECT_EQ(console.find("Expected"), std::string::npos) << console;
        const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
        ASSERT_TRUE(level);
        EXPECT_NE(level, previous) << "the zoo is read on every entry";
        previous = level;
        EXPECT_EQ(level->GetCurrentRoomId(), room);
        PetPlayer* avatar = GetPlayerObject(0);
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(Engine::Instance()->GetGameObjectPlace(1).second, room);
        EXPECT_EQ(avatar->GetOrientation()->GetVertex(), Vec3f(0.0f, 2.0f, 0.0f));
        ASSERT_NE(Style(), nullptr);
        ASSERT_EQ(Style()->GetKeyFrames().size(), 1u);
        // Script r aims at x = r + 1, so room 2 gives 3, and even room 0 gives 1, which differs
        // from the avatar's starting x of 0.
        EXPECT_EQ(Style()->GetKeyFrames()[0].destination.x, static_cast<float>(room + 1)) << "the room's script";

        GameState* records = Engine::Instance()->GetGameState();
        ASSERT_EQ(records->GetNumPlayerInfos(), 1);
        const PetPlayerInfo* record = GetPetPlayerInfo(0);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetName(), "game over");
        EXPECT_TRUE(record->IsNoSave());
        EXPECT_FALSE(IsGameOpen());
        EXPECT_GT(FirstViewportY(), 0) << "letterboxed";

        // The avatar walks to the script's point once its time comes; the play state left the
        // demo's placement alone.
        Frames(17);
        // 17 updates of 0.03333 s come to about 0.567 s, just past the 0.5 s of the script's key
        // frame.
        EXPECT_TRUE(avatar->IsWalking());
        EXPECT_EQ(avatar->GetDestination().x, static_cast<float>(room + 1));
        EXPECT_EQ(level->GetCurrentRoomId(), room);

        // No frame runs between the release and the check, so the change to the title has to be
        // immediate, without a fade.
        Engine::Instance()->OnKey(KEY_A, false);
        ASSERT_EQ(Current(), title.GetPtr());
        EXPECT_LE(FirstViewportY(), 0) << "the letterbox is off once the demo is left";
    }
    // Quitting during the demo saves nothing.
    EnterDemo();
    OnProgramQuit();
    EXPECT_EQ(SavedFiles(), savedBefore);
}

TEST_F(DemoMode, TheTimeOutIsReadOnEveryEntryAndFadesToTheTitle)
{
    LoadSettings("demo-max-time 5\n");
    EnterDemo();
    // 150 updates make 4.9995 s, a hair short of the limit of 5; the next one makes 5.033 s and
    // starts the fade. Likewise 60 updates make 1.9998 s against the limit of 2 below.
    Frames(150);
    EXPECT_FALSE(Engine::Instance()->IsInTransition());
    Frames(1);
    EXPECT_EQ(Engine::Instance()->GetFadeMode(), Engine::FADING_OUT) << "the 151st update";
    Frames(100);
    EXPECT_EQ(Current(), title.GetPtr());

    LoadSettings("demo-max-time 2\n");
    EnterDemo();
    Frames(60);
    EXPECT_FALSE(Engine::Instance()->IsInTransition());
    Frames(1);
    EXPECT_EQ(Engine::Instance()->GetFadeMode(), Engine::FADING_OUT);
    // Puts a long limit back, so that the one of 2 s does not stay behind for a later case.
    LoadSettings("demo-max-time 30\n");
}

// Declared ahead of DemoExit, which takes it as its parameter type; that is why the action
// receives the base fixture and casts it down. The cast holds because the test body passes a
// DemoExit. Actions are plain function pointers, so their lambdas cannot capture anything.
struct ExitCase {
    const char* what;
    // What the player does, then where the demo stands: "demo", "title" or "menu".
    void (*act)(DemoMode*);
    const char* after;
};

// Offers public wrappers because the lambdas in the case list are not members and cannot reach the
// fixture's protected helpers.
class DemoExit : public DemoMode, public testing::WithParamInterface<ExitCase>
{
public:
    void Click(float column, float row) { ClickCell(column, row); }
    void FadeOut()
    {
        // Far beyond the time limit, so a single update starts the fade without playing the demo
        // through.
        demo->SetElapsedTime(100.0f);
        Frames(1);
    }
    void Step() { Frames(1); }
};

TEST_P(DemoExit, OnlyAKeyReleaseTheRedButtonTheStartButtonOrTheTimeOutEndIt)
{
    const ExitCase& c = GetParam();
    EnterDemo();
    Frames(2);
    c.act(this);
    // Reads the state straight after the action, with no further frame, so an action that needs
    // time to take effect has to step the frames itself, as the time-out case does.
    const std::string after = Current() == title.GetPtr() ? "title" : Current() == menu.GetPtr() ? "menu" : "demo";
    EXPECT_EQ(after, c.after);
}

// Presses and releases are listed apart because only the release counts. The start button spans
// columns 2 to 6 and rows 3 to 4, so the click at (3, 3.5) hits it and the one at (10, 8) misses.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DemoExit,
    testing::Values(ExitCase{"KeyPress", [](DemoMode*) { Engine::Instance()->OnKey(KEY_A, true); }, "demo"},
                    ExitCase{"KeyRelease", [](DemoMode*) { Engine::Instance()->OnKey(KEY_A, false); }, "title"},
                    ExitCase{"SpacePress", [](DemoMode*) { Engine::Instance()->OnRedButton(true); }, "demo"},
                    ExitCase{"SpaceRelease", [](DemoMode*) { Engine::Instance()->OnRedButton(false); }, "title"},
                    ExitCase{"ReleaseDuringTheFade",
                             [](DemoMode* t) {
                                 // Once the fade has begun the demo is still the current state; a
                                 // release that cut it short would make the title current here.
                                 static_cast<DemoExit*>(t)->FadeOut();
                                 Engine::Instance()->OnKey(KEY_A, false);
                                 Engine::Instance()->OnRedButton(false);
                             },
                             "demo"},
                    ExitCase{"MouseMove", [](DemoMode*) { Engine::Instance()->OnMouseMove(300, 200); }, "demo"},
                    ExitCase{"ClickBesideStart", [](DemoMode* t) { static_cast<DemoExit*>(t)->Click(10.0f, 8.0f); },
                             "demo"},
                    ExitCase{"ClickOnStart", [](DemoMode* t) { static_cast<DemoExit*>(t)->Click(3.0f, 3.5f); }, "menu"},
                    ExitCase{"TimeOut",
                             [](DemoMode* t) {
                                 static_cast<DemoExit*>(t)->FadeOut();
                                 // Steps until the fade is over; the cap of 100 updates, about 3.3
                                 // s, keeps a fade that never ends from hanging the test.
                                 for (int i = 0; i < 100 && Engine::Instance()->IsInTransition(); ++i) {
                                     static_cast<DemoExit*>(t)->Step();
                                 }
                             },
                             "title"}),
    CaseName());

TEST_F(DemoMode, WhileItPlaysEveryItemKindCountsAsActivatedAndOnlyThen)
{
    // With the list emptied, a kind that counts as activated during the demo can owe it only to
    // the demo, and the same kind reads as not activated again in play.
    ClearActivatedTypes();
    EXPECT_FALSE(IsDemoMode());
    EXPECT_FALSE(IsTypeActivated("pet-block"));
    EnterDemo();
    EXPECT_TRUE(IsDemoMode());
    EXPECT_TRUE(IsTypeActivated("pet-block"));
    EXPECT_TRUE(IsTypeActivated("organ"));
    Enter(*play);
    EXPECT_FALSE(IsDemoMode()) << "the play state is no demo";
    EXPECT_FALSE(IsTypeActivated("pet-block"));
    Enter(*title);
    EXPECT_FALSE(IsDemoMode());
}

TEST_F(DemoMode, ALayoutThatDoesNotLoadOrHasNoStartButtonStopsTheLoad)
{
    // The first layout breaks off after the button's type; the second is complete but names its
    // button "other". Both have to end in the same message.
    for (const char* layout : {"// File version\n1\n1\ngui-text-button\n", "// File version\n1\n1\ngui-text-button\nother\n0\n4\n1\n2\n3\nStart\nface\n1\n"}) {
        Folder().Write("demo-gui-layout.txt", layout);
        // A fresh state, since the fixture's own demo has already loaded with the good layout.
        const RCPtr<EsPetDemo> other = new EsPetDemo;
        EXPECT_FALSE(LoadState(*other));
        EXPECT_NE(console.find("Failed to load demo gui\n"), std::string::npos) << console;
    }
}

TEST_F(DemoMode, AZooThatDoesNotLoadIsReportedAndTheDemoStillRuns)
{
    // Removed after SetUp has loaded the state, so it is the entry that meets the missing zoo.
    std::filesystem::remove(Folder().Path() / "demo.tovu2");
    EnterDemo();
    EXPECT_NE(console.find("Failed to load demo level\n"), std::string::npos) << console;
    EXPECT_EQ(Current(), demo.GetPtr());
    // About one second, well past the half second at which a script's walk would come due.
    Frames(30);
    EXPECT_EQ(Current(), demo.GetPtr());
    Engine::Instance()->OnKey(KEY_A, false);
    EXPECT_EQ(Current(), title.GetPtr());
}

// A zoo of two rooms for the player, scripts that would say so on the console if read, and the
// real game start into the real play state.
class DemoGuard : public DemoMode
{
protected:
    // What a game start leaves behind, taken in the same way from both runs. The next random
    // number stands for the draws made: from one seed, a run that drew once more or once less
    // would normally show another number. Rooms stay -1 when nothing fills them in.
    struct Outcome {
        Vec3f avatar;
        int avatarRoom = -1;
        int levelRoom = -1;
        std::set<int> cameras;
        int nextRand = -1;
    };

    void SetUp() override
    {
        DemoMode::SetUp();
        // Two rooms, where the demo's zoo has four.
        Folder().Write("level0.tovu2", "11\n2\nadd_room\n2\nout.room\nout.room\nadd-pet-player\n1\nplayer\n");
        Folder().Write("petstarttimer.txt",
                       "// File version\n1\ngui-red.bmp\n0\ngui-green.bmp\n0\n8\n6\n9\n18\n8.2\n6.2\n8.8\n17.8\n");
        ASSERT_TRUE(LoadState(*start)) << console;
        Engine::Instance()->AddState("pet-start", start.GetPtr());
        Engine::Instance()->AddState("pet-load-failed", failed.GetPtr());
    }
    // Puts words where the number of key frames belongs, so reading any script leaves a complaint
    // on the console. It has to come after the demo's own entry, which needs the good scripts.
    void BreakScripts()
    {
        for (int room = 0; room < 4; ++room) {
            Folder().Write("demo-script" + std::to_string(room) + ".txt", "// File version\n1\nnot a count\n");
        }
    }
    Outcome StartAGame()
    {
        GameState* records = Engine::Instance()->GetGameState();
        records->ClearPlayerInfos();
        records->AddPlayerInfo(new PetPlayerInfo(0, "guard", false, false));
        // Seeded just before the start state is entered, so each draw made on the way into play
        // counts towards the number taken at the end.
        SeedRand(7);
        testing::internal::CaptureStdout();
        Enter(*start);
        // Waits for the start state to hand over to play by itself, for at most 200 updates, about
        // 6.7 s.
        for (int frame = 0; frame < 200 && Current() != play.GetPtr(); ++frame) {
            RunFrame(kFrame);
        }
        console = testing::internal::GetCapturedStdout();
        Outcome outcome;
        EXPECT_EQ(Current(), play.GetPtr()) << console;
        if (PetPlayer* avatar = GetPlayerObject(0)) {
            outcome.avatar = avatar->GetOrientation()->GetVertex();
            outcome.avatarRoom = Engine::Instance()->GetGameObjectPlace(1).second;
        }
        outcome.levelRoom = LevelServer::Instance()->GetCurrentLevel()->GetCurrentRoomId();
        outcome.cameras = Cameras();
        outcome.nextRand = Rand();
        return outcome;
    }
    static std::set<int> Cameras()
    {
        std::set<int> ids;
        for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
            if (dynamic_cast<Camera*>(object.GetPtr())) {
                ids.insert(id);
            }
        }
        return ids;
    }
    // Holds when the demo has let go of its viewports, control styles and level, and has not built
    // new ones in answer to someone else's game.
    void ExpectDemoIdle() const
    {
        EXPECT_TRUE(demo->GetViewports().empty());
        EXPECT_TRUE(demo->GetControlStyles().empty());
        EXPECT_FALSE(demo->GetLevel());
    }

    RCPtr<EsPetStartGame> start = new EsPetStartGame;
    RCPtr<RecordingState> failed = new RecordingState;
};

TEST_F(DemoGuard, ARealGameStartAndARoomChangeInPlayLeaveThePlayersZooAsWithoutTheDemo)
{
    // Without the demo: a state that does nothing under its name.
    Engine::Instance()->AddState("pet-demo", new RecordingState);
    // The reference run: the later start has to match it in avatar position, rooms, number of
    // cameras and random draws.
    const Outcome without = StartAGame();
    Engine::Instance()->ChangeStateTo(a, Engine::CHANGE_NOW);

    // With it, after it has played once, so that it has a game of its own to let go of.
    Engine::Instance()->AddState("pet-demo", demo.GetPtr());
    EnterDemo();
    const std::set<int> demoCameras = Cameras();
    // Without a camera from the demo, the check below for left-over cameras would pass without
    // testing anything.
    ASSERT_FALSE(demoCameras.empty());
    BreakScripts();
    const Outcome with = StartAGame();
    EXPECT_EQ(console.find("Expected num key frames"), std::string::npos) << "no script read:\n" << console;
    EXPECT_EQ(with.avatar, without.avatar);
    EXPECT_EQ(with.avatarRoom, without.avatarRoom);
    EXPECT_EQ(with.levelRoom, without.levelRoom);
    // The ids may differ between the runs, so only the counts are compared; the loop then makes
    // sure that none of the cameras is one the demo had made.
    EXPECT_EQ(with.cameras.size(), without.cameras.size());
    for (const int id : with.cameras) {
        EXPECT_EQ(demoCameras.count(id), 0u) << "camera " << id << " is left from the demo";
    }
    EXPECT_EQ(with.nextRand, without.nextRand) << "the same draws of the seeded source";
    ExpectDemoIdle();

    // A portal's room change in play.
    const Vec3f at = GetPlayerObject(0)->GetOrientation()->GetVertex();
    SeedRand(9);
    // Peeks at the first number seed 9 gives and seeds again, so the draw at the end matches only
    // if the room change used none.
    const int nextRand = [] { const int n = Rand(); SeedRand(9); return n; }();
    // The room is set before the notice goes out, so that whoever answers it finds the new room
    // current.
    LevelServer::Instance()->GetCurrentLevel()->SetCurrentRoom(1);
    Engine::Instance()->NotifyRoomChange();
    ExpectDemoIdle();
    EXPECT_EQ(GetPlayerObject(0)->GetOrientation()->GetVertex(), at);
    EXPECT_EQ(Engine::Instance()->GetGameObjectPlace(1).second, 1) << "the play state files the avatar in the room";
    EXPECT_EQ(Rand(), nextRand);
}

} // namespace
