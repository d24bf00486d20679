// The pause menu: the frozen zoo dimmed, the sliding buttons and their ways out, save and quit
// with its failure; and the quit rule around play: which screens save the open game on a quit.
#include "support/FileSizeLimit.h"
#include "support/GuiTesting.h"
#include "support/OnlineTesting.h"
#include "support/RoomFiles.h"

#include "core/state/GameState.h"
#include "core/files/SaveDir.h"
#include "game/online/EsAchievements.h"
#include "game/screens/EsPetGameOver.h"
#include "game/screens/EsPetPaused.h"
#include "game/play/LevelWorkerAddPetPlayer.h"
#include "game/online/OnlineManager.h"
#include "game/save/PetAccessors.h"
#include "game/play/PetStyle.h"
#include "gui/menus/GuiSendable.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/ScreenStyle.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"
#include "world/camera/SimpleCamera.h"
#include "zoo/pets/GameLoss.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/TutorialBox.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The ASCII code of Escape, handed to OnKey as both the press and the release.
constexpr int KEY_ESCAPE = 27;

// Reads in binary so that two saves compare byte for byte. A file that can't be opened gives an
// empty string, not an error, so a caller must first know that the file exists.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Real pause, achievements and game-over screens run between recording states for play, options
// and title, so a test can click through real menus and ask the Engine which state it landed in.
// The Engine, the LevelServer, the OnlineManager and the TutorialBox are single shared instances,
// which is why SetUp and TearDown both reset what they hold.
class PauseMenu : public GuiTest
{
protected:
    // The order matters: the files are written before the states and the level that read them are
    // loaded, and the worker is registered before LoadZoo meets its add-pet-player line.
    void SetUp() override
    {
        GuiTest::SetUp();
        RegisterSceneComponentTypes();
        LevelWorkerAddPetPlayer::Register();
        Folder().Write("empty.comp", EmptyScene());
        Folder().Write("room.lite", LightingFile());
        Folder().Write("out.room", "1\nroom.lite\nempty.comp\n1\n0\n");
        Folder().Write("zoo.lvl", "11\n2\nadd_room\n1\nout.room\nadd-pet-player\n1\nplayer\n");
        Folder().Write("player-name-button.txt", "// File version\n1\n0\n8\n2\n0\n0\nItem\nface\n1\n");
        // This menu and the visit menu below differ in their third caption alone, Save against
        // Quit, so that caption tells a test which of the two is shown.
        Folder().Write("pet-pause-menu.txt", "// File version\n1\n4\nBack\nOptions\nSave\nAchievements\n");
        Folder().Write("pet-pause-menu-visit.txt", "// File version\n1\n4\nBack\nOptions\nQuit\nAchievements\n");
        // The OK button is 4 x 2 from column 10, row 13.5. Its middle is column 10 + 4 / 2 = 12
        // and row 13.5 + 2 / 2 = 14.5, the cell the tests click to leave this screen.
        Folder().Write("achievements-gui.txt",
                       "// File version\n1\n1\ngui-text-button\nok-button\n0\n4\n2\n10\n13.5\nOK\nface\n1\n");
        Folder().Write("button-yes.txt", "// File version\n1\n0\n4\n2\n0\n0\nYes\nface\n1\n");
        Folder().Write("button-no.txt", "// File version\n1\n0\n4\n2\n0\n0\nNo\nface\n1\n");
        Engine* engine = Engine::Instance();
        // The screens find one another by these names: the tests compare them with
        // GetNextStateName, and Pause changes state by name.
        engine->AddState("pet-main", play.GetPtr());
        engine->AddState("options", options.GetPtr());
        engine->AddState("pet-title", title.GetPtr());
        engine->AddState("pet-paused", pause.GetPtr());
        engine->AddState("achievements", achievements.GetPtr());
        engine->AddState("pet-game-over", gameOver.GetPtr());
        ASSERT_TRUE(LoadState(*pause)) << console;
        ASSERT_TRUE(LoadState(*achievements)) << console;
        ASSERT_TRUE(LoadState(*gameOver)) << console;
        // Held: a request sent stays in the manager's queue, where the tests count it.
        online.Server().SetBehaviour(LoopbackHttpServer::Behaviour::Hold);
        TutorialBox::Instance()->Unlock();
        TutorialBox::Instance()->Clear();
        LoadZoo();
        Name("pauseann");
    }
    // Undoes what a test may have left in the shared instances: an open game, an installed style,
    // a saved pair, records and game objects. The pair is removed while the record that names its
    // files is still held.
    void TearDown() override
    {
        TutorialBox::Instance()->Unlock();
        TutorialBox::Instance()->Clear();
        SetGameOpen(false);
        SetScreenStyle(nullptr);
        RemovePair();
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        Engine::Instance()->ClearGameObjects();
        LevelServer::Instance()->ClearCache();
        GuiTest::TearDown();
    }

    static void LoadZoo()
    {
        // The cache is emptied first so that the level is loaded afresh for this test.
        LevelServer::Instance()->ClearCache();
        int answer = LevelFactory::STEP_MORE;
        // LoadLevel does one step per call and answers STEP_MORE until it has finished or failed.
        // The loop ends on either, and the check after it accepts STEP_DONE alone.
        while (answer == LevelFactory::STEP_MORE) {
            answer = LevelServer::Instance()->LoadLevel("zoo.lvl", false, 0, false);
        }
        ASSERT_EQ(answer, LevelFactory::STEP_DONE);
    }
    // Starts over with one fresh record and no saved pair. The quit table calls this for each row,
    // so hearts or a no-save mark from one row don't reach the next.
    void Name(const std::string& name)
    {
        GameState* records = Engine::Instance()->GetGameState();
        records->ClearPlayerInfos();
        record = new PetPlayerInfo(0, name, false, false);
        records->AddPlayerInfo(record.GetPtr());
        // The record and the manager get the same online id. It comes back as playerid=31 in the
        // statistics request.
        record->SetOnlineId(31);
        OnlineManager::Instance()->SetOnlineId(31);
        RemovePair();
    }
    std::string Zoo() const { return record->GetLevelFileName(); }
    std::string Progress() const { return record->GetProgressFileName(); }
    void RemovePair() const
    {
        // Removing a file that isn't there is no error, so this may be called whether or not a
        // save was written.
        std::filesystem::remove(Zoo());
        std::filesystem::remove(Progress());
    }

    // Play entered (which opens the game), then the pause, its slide run out.
    void Pause()
    {
        Enter(*play);
        // The play state here only records its calls, so the game is marked open by hand.
        SetGameOpen(true);
        Engine::Instance()->ChangeState("pet-paused", Engine::CHANGE_NOW);
        // Clicks aim at the settled places, so the slide must be over first. The column test shows
        // that 30 frames are enough.
        for (int frame = 0; frame < 30; ++frame) {
            RunFrame();
        }
    }
    // Ends a fade that a row left running.
    void SettleFade()
    {
        Engine* engine = Engine::Instance();
        // Without a running fade nothing is done. Otherwise a change to play with a fade-in takes
        // its place and is run to its end, so the next row doesn't start in the middle of a
        // transition.
        if (engine->IsInTransition()) {
            engine->ChangeStateTo(play, Engine::CHANGE_NOW_FADE_IN);
            while (engine->IsInTransition()) {
                RunFrame();
            }
        }
    }
    // The caption of item i of the menu shown: each item slides its button.
    std::string ItemCaption(const int i) const
    {
        const RCPtr<GuiElement> item = pause->GetMenu()->GetChild(i);
        // A failed cast, an empty slide or a child that isn't a text button ends in an empty
        // caption, so a wrong menu fails the comparison instead of crashing the test.
        const auto* slide = dynamic_cast<const GuiSendable*>(item.GetPtr());
        const auto* button =
            slide && slide->GetNumChildren() > 0 ? dynamic_cast<const GuiTextButton*>(slide->GetChild(0).GetPtr()) : nullptr;
        return button ? button->GetCaption().GetText() : "";
    }
    // A click on the middle of item i of the settled menu (top 5, left 8, 10 x 2).
    void ClickItem(int i) { ClickCell(13.0f, 6.0f + static_cast<float>(i) * 2.125f); }

    // Declared before the states, so it is built before them and destroyed after them.
    OnlineServerScope online;
    // The play state and its camera.
    struct PlayState : RecordingState
    {
        SimpleCamera camera;
        // Gives out the address of its own camera, which lets a test recognise it by pointer.
        Camera* GetCamera() override { return &camera; }
    };
    RCPtr<PlayState> play = new PlayState;
    RCPtr<RecordingState> options = new RecordingState;
    RCPtr<RecordingState> title = new RecordingState;
    RCPtr<EsPetPaused> pause = new EsPetPaused;
    RCPtr<EsAchievements> achievements = new EsAchievements;
    RCPtr<EsPetGameOver> gameOver = new EsPetGameOver;
    // Replaced by Name; the file names in Zoo and Progress come from it, so Name must have run
    // before they are asked for.
    RCPtr<PetPlayerInfo> record;
};

TEST_F(PauseMenu, EachEntrySlidesTheItemsUpIntoAColumn)
{
    // The second round shows that a new entry puts the items back at 20 and slides them again,
    // though the first had left them settled.
    for (int entry = 0; entry < 2; ++entry) {
        Enter(*play);
        Enter(*pause);
        GuiMenu* menu = pause->GetMenu();
        ASSERT_EQ(menu->GetNumChildren(), 4);
        for (int i = 0; i < 4; ++i) {
            float top = 0.0f;
            float left = 0.0f;
            menu->GetChild(i)->GetPos(top, left);
            EXPECT_EQ(top, 20.0f) << i;
        }
        for (int frame = 0; frame < 30; ++frame) {
            RunFrame();
        }
        for (int i = 0; i < 4; ++i) {
            float top = 0.0f;
            float left = 0.0f;
            menu->GetChild(i)->GetPos(top, left);
            // Item 2 settles at 2 x 2.125 = 4.25 within the menu. With the menu's top at 5 and
            // half an item's height, its middle is row 10.25, where ClickItem(2) clicks.
            EXPECT_FLOAT_EQ(top, static_cast<float>(i) * 2.125f) << i;
            EXPECT_EQ(left, 0.0f);
        }
    }
}

TEST_F(PauseMenu, EscapeDoesNothingTheZooStandsStillAndBackReturns)
{
    Pause();
    const float playTime = record->GetPlayTime();
    // Both values are taken after the pause has settled, so the frames that led there don't count.
    const int updates = play->Count("Update");
    for (int frame = 0; frame < 100; ++frame) {
        RunFrame();
    }
    Engine::Instance()->OnKey(KEY_ESCAPE, true);
    Engine::Instance()->OnKey(KEY_ESCAPE, false);
    EXPECT_EQ(Current(), pause.GetPtr());
    EXPECT_EQ(play->Count("Update"), updates);
    EXPECT_EQ(record->GetPlayTime(), playTime);
    // The online replies are polled while paused.
    record->SetOnlineId(-1);
    OnlineManager::Instance()->RequestPlayerId(record.GetPtr());
    // The server has held its replies since SetUp. Once released, the answer can reach the record
    // only through the frames run here, with the pause as the current state.
    online.Server().Release();
    ASSERT_TRUE(OnlineServerScope::PumpUntil([&] { return record->GetOnlineId() == 42; }, [&] { RunFrame(); }));
    EXPECT_EQ(Current(), pause.GetPtr());

    ClickItem(0);
    EXPECT_EQ(Current(), play.GetPtr());
    // Back returns at once, without a fade.
    EXPECT_FALSE(Engine::Instance()->IsInTransition());
}

TEST_F(PauseMenu, OptionsAndAchievementsComeBackToThePause)
{
    Pause();
    ClickItem(1);
    EXPECT_EQ(Current(), options.GetPtr());
    EXPECT_EQ(options->GetNextStateName(), "pet-paused");
    // The options state has no way back of its own here, so play and the pause are entered again.
    Pause();
    ClickItem(3);
    EXPECT_EQ(Current(), achievements.GetPtr());
    // The same screen is used after save and quit, where its next state is the title instead.
    EXPECT_EQ(achievements->GetNextStateName(), "pet-paused");
    ClickCell(12.0f, 14.5f);
    EXPECT_EQ(Current(), pause.GetPtr());
    EXPECT_EQ(OnlineManager::Instance()->CountRequests(OnlineManager::SEND_STATS), 0);
    // Entering the pause saved the game on its own; nothing here sent or left it.
    EXPECT_TRUE(PathExists(Zoo()));
    EXPECT_TRUE(IsGameOpen());
}

TEST_F(PauseMenu, SaveAndQuitWritesThePairSendsTheStatisticsAndGoesThroughTheAchievementsToTheTitle)
{
    Pause();
    record->AddHearts(33);
    ClickItem(2);
    EXPECT_EQ(Current(), achievements.GetPtr());
    EXPECT_EQ(achievements->GetNextStateName(), "pet-title");
    EXPECT_EQ(OnlineManager::Instance()->CountRequests(OnlineManager::SEND_STATS), 1);
    // The request reaches the server on its own time, so the test waits for it, at most ten
    // seconds, before reading what was sent.
    ASSERT_TRUE(online.Server().WaitForHeld(1, std::chrono::seconds(10)));
    // In the body: no front's log keeps the id or the key.
    EXPECT_EQ(online.OfTask("10").at(0).target, "/cgi-bin/vnx-online.pl");
    // The id is the one set in Name, and the 33 at the end is the hearts added above.
    EXPECT_EQ(online.OfTask("10").at(0).body, "task=10&playerid=31&key=&stats=100%3a0%2c101%3a0%2c102%3a0%2c103%3a0%2c200%3a33");
    EXPECT_FALSE(IsGameOpen());
    ASSERT_TRUE(PathExists(Zoo()));
    // A second record with the same id and name, filled from the disk, so the 33 hearts must have
    // been written and not merely kept in memory.
    const RCPtr<PetPlayerInfo> saved = new PetPlayerInfo(0, "pauseann", false, false);
    ASSERT_TRUE(saved->LoadProgress());
    EXPECT_EQ(saved->GetHearts(), 33);
    ClickCell(12.0f, 14.5f);
    EXPECT_EQ(Current(), title.GetPtr());
}

// A zoo visited from the online list plays as "game over", a record never saved: its pause
// offers no save and no upload, and its third item leaves for the title, writing nothing and
// sending no statistics.
TEST_F(PauseMenu, AVisitedZoosPauseNeitherSavesNorUploadsAndQuitsToTheTitle)
{
    record->SetNoSave(true);
    Pause();
    std::vector<std::string> captions;
    for (int i = 0; i < pause->GetMenu()->GetNumChildren(); ++i) {
        captions.push_back(ItemCaption(i));
    }
    EXPECT_THAT(captions, testing::ElementsAre("Back", "Options", "Quit", "Achievements"));
    ClickItem(2);
    EXPECT_EQ(Current(), title.GetPtr());
    EXPECT_FALSE(IsGameOpen());
    // This covers the entry into the pause as well, which for an ordinary record writes the pair
    // by itself.
    EXPECT_FALSE(PathExists(Zoo()));
    EXPECT_FALSE(PathExists(Progress()));
    EXPECT_EQ(OnlineManager::Instance()->CountRequests(OnlineManager::SEND_STATS), 0);

    // The player's own zoo has its save again.
    record->SetNoSave(false);
    // The same pause object shows the other menu now, so the choice is made on entry and not when
    // the state is loaded.
    Pause();
    EXPECT_EQ(ItemCaption(2), "Save");
}

TEST_F(PauseMenu, ASaveThatFailsKeepsTheMenuShowsTheFailureAndLeavesTheOldPair)
{
    Pause();
    record->AddHearts(5);
    // The old pair is written with 5 hearts. The 10 added afterwards make a new save differ from
    // it, so an overwritten file would show.
    ASSERT_TRUE(SaveCurrentPlayer());
    const std::string oldZoo = ReadFile(Zoo());
    const std::string oldProgress = ReadFile(Progress());
    record->AddHearts(10);
    // Emptied so that the message looked for below can only come from this click.
    Engine::Instance()->GetTextWriter()->Clear();
    testing::internal::CaptureStdout();
    {
        // The limit lasts to the end of these braces, so the second click further down can write
        // again.
        const FileSizeLimit full(64);
        ClickItem(2);
    }
    // The captured text is dropped; the capture only keeps the failed save's output out of the
    // test's log.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Current(), pause.GetPtr());
    EXPECT_THAT(Engine::Instance()->GetTextWriter()->GetLines(),
                testing::Contains(testing::HasSubstr("The game could not be saved.")));
    EXPECT_EQ(OnlineManager::Instance()->CountRequests(OnlineManager::SEND_STATS), 0);
    EXPECT_TRUE(IsGameOpen());
    // Comparing whole contents also catches a file cut short or half written.
    EXPECT_EQ(ReadFile(Zoo()), oldZoo);
    EXPECT_EQ(ReadFile(Progress()), oldProgress);
    // Tried again with room to write, it saves and goes on.
    ClickItem(2);
    EXPECT_EQ(Current(), achievements.GetPtr());
    EXPECT_NE(ReadFile(Progress()), oldProgress);
}

TEST_F(PauseMenu, AMenuFileWithUnderFourItemsFailsTheLoad)
{
    // The count and the captions agree, so the file is well formed and fails only for having three
    // items.
    Folder().Write("pet-pause-menu.txt", "// File version\n1\n3\nBack\nOptions\nSave\n");
    const RCPtr<EsPetPaused> short_ = new EsPetPaused;
    EXPECT_FALSE(LoadState(*short_));
    EXPECT_THAT(console, testing::HasSubstr("Failed to load Pause menu file"));
    std::filesystem::remove(Folder().File("pet-pause-menu.txt"));
    // With the file gone the same object fails with a different message, so the two causes can be
    // told apart.
    EXPECT_FALSE(LoadState(*short_));
    EXPECT_THAT(console, testing::HasSubstr("Couldn't open Pause menu file"));
}

TEST_F(PauseMenu, ItDrawsThePlayViewDimmedThenTheHeartsAndNoneOfThePlayOverlay)
{
    const RCPtr<PetStyle> style = new PetStyle;
    style->SetUp();
    SetScreenStyle(style.GetPtr());
    Pause();
    // Forgets the calls made while entering, so that the first colour found below is the first one
    // this Draw sets.
    gl->Clear();
    const int draws = play->drawCount;
    pause->Draw();
    EXPECT_EQ(play->drawCount, draws + 1);
    const auto colours = gl->Named("SetColour");
    ASSERT_GE(colours.size(), 2u);
    EXPECT_EQ(colours.front().args, (std::vector<float>{0.5f, 0.5f, 1.0f, 1.0f}));
    // The hearts, at half opacity, after the dimmed view and undimmed.
    bool hearts = false;
    // Starts at 1 because the first colour is the dimming one, checked above.
    for (size_t i = 1; i < colours.size(); ++i) {
        hearts = hearts || colours[i].args == std::vector<float>{1.0f, 1.0f, 1.0f, 0.5f};
    }
    EXPECT_TRUE(hearts);
    gl->Clear();
    pause->Draw2d();
    EXPECT_EQ(play->Count("Draw2d"), 0);
}

// What the frozen view draws by the camera (leaves, panes) asks the Engine, whose current state
// is the pause: without the play state's camera those pieces vanish from the picture.
TEST_F(PauseMenu, TheFrozenViewHasThePlayStatesCamera)
{
    Pause();
    // Compares addresses: it must be the play state's own camera, not merely one with equal
    // values.
    EXPECT_EQ(Engine::Instance()->GetCamera(), &play->camera);
}

// Which screens save the open game on a quit (the window closed, SIGTERM or SIGINT: the
// shell's one quit path).
TEST_F(PauseMenu, TheQuitTable)
{
    // One way of reaching a screen, and whether a quit made there must write the pair.
    struct Row
    {
        const char* what;
        std::function<void()> reach;
        bool saves;
    };
    const Row rows[] = {
        {"in play", [this] { Enter(*play), SetGameOpen(true); }, true},
        {"paused", [this] { Pause(); }, true},
        {"options from the pause", [this] { Pause(), ClickItem(1); }, true},
        {"achievements from the pause", [this] { Pause(), ClickItem(3); }, true},
        {"options from the main menu", [this] { Enter(*options); }, false},
        {"achievements after save and quit",
         [this] {
             Pause();
             ClickItem(2);
             RemovePair();
         },
         false},
        {"the fade to game over",
         [this] {
             Pause();
             ClickItem(0);
             // The zoo loaded is a single empty room, so no herbivore is found and the game ends.
             // No frame is run afterwards, so the quit falls within the fade.
             EndGameIfNoHerbivores("Your pet got eaten!*");
         },
         false},
        {"game over",
         [this] {
             Pause();
             ClickItem(0);
             EndGameIfNoHerbivores("Your pet got eaten!*");
             // Stops after 100 frames if the screen never comes; the check after reach then fails,
             // so this row can't pass by quitting during the fade.
             for (int frame = 0; frame < 100 && Current() != gameOver.GetPtr(); ++frame) {
                 RunFrame();
             }
         },
         false},
        {"a record that is never saved",
         [this] {
             // Set before the pause is entered, as the entry would otherwise save the pair.
             record->SetNoSave(true);
             Pause();
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Name("pauseann");
        row.reach();
        // What the pause saved on its own is not the quit's doing.
        RemovePair();
        if (std::string(row.what) == "game over") {
            EXPECT_EQ(Current(), gameOver.GetPtr());
        }
        RequestQuit();
        EXPECT_EQ(PathExists(Zoo()), row.saves);
        EXPECT_EQ(PathExists(Progress()), row.saves);
        // The game is closed after a quit in every row, also where nothing was saved.
        EXPECT_FALSE(IsGameOpen());
        // A second quit writes nothing more.
        RemovePair();
        RequestQuit();
        EXPECT_FALSE(PathExists(Zoo()));
        TutorialBox::Instance()->Unlock();
        TutorialBox::Instance()->Clear();
        // Comes last, since some rows quit while a fade is still running.
        SettleFade();
    }
}

} // namespace
