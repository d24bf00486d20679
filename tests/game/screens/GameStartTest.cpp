// The game start: the choice between a saved zoo and the first one, the progress, the online
// id, the seed, the load a step a frame and the one hand-over to play.
#include "support/GuiTesting.h"
#include "support/HudTesting.h"
#include "support/OnlineTesting.h"
#include "support/RoomFiles.h"
#include "support/SceneFixtures.h"

#include "core/state/GameState.h"
#include "core/files/SaveDir.h"
#include "game/screens/EsPetStartGame.h"
#include "game/play/LevelWorkerAddPetPlayer.h"
#include "game/online/OnlineManager.h"
#include "game/save/PetAccessors.h"
#include "zoo/record/PetAccessors.h"
#include "render/text/Font.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "world/levels/Room.h"
#include "world/play/SortScene.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/items/BoxMap.h"
#include "zoo/items/LevelWorkerAddPetFood.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/SaveBackups.h"
#include "core/base/Timestamp.h"
#include "zoo/view/TutorialBox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Tovu;
using namespace TovuTest;

namespace
{

const char* const kFirstZoo = "11\n2\nadd_room\n1\nout.room\nadd-pet-player\n1\nplayer\n";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A state that counts the objects filed with the Engine while it is current or not.
class FilingProbe : public RecordingState
{
public:
    void OnGameObjectAdded(const RCPtr<MessageRecipient>& /*object*/) override { ++filed; }
    int filed = 0;
};

class GameStart : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RegisterSceneComponentTypes();
        LevelWorkerAddPetPlayer::Register();
        Engine* engine = Engine::Instance();
        play = new RecordingState;
        failed = new RecordingState;
        probe = new FilingProbe;
        engine->AddState("pet-main", play.GetPtr());
        engine->AddState("pet-load-failed", failed.GetPtr());
        engine->AddState("gamestart-probe", probe.GetPtr());
        Folder().Write("empty.comp", EmptyScene());
        Folder().Write("room.lite", LightingFile());
        Folder().Write("out.room", "1\nroom.lite\nempty.comp\n1\n0\n");
        Folder().Write("level0.tovu2", kFirstZoo);
        Folder().Write("petstarttimer.txt",
                       "// File version\n1\ngui-red.bmp\n0\ngui-green.bmp\n0\n8\n6\n9\n18\n8.2\n6.2\n8.8\n17.8\n");
        ASSERT_TRUE(LoadState(*start)) << console;
        TutorialBox::Instance()->Unlock();
        TutorialBox::Instance()->Clear();
        engine->GetGameState()->ClearPlayerInfos();
    }
    void TearDown() override
    {
        TutorialBox::Instance()->Clear();
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        Engine::Instance()->ClearGameObjects();
        LevelServer::Instance()->ClearCache();
        for (const std::string& file : created) {
            std::filesystem::remove(file);
        }
        // The earlier saves the tests' saves kept.
        std::filesystem::remove_all(GetSaveDir() + "backups");
        GuiTest::TearDown();
    }

    // Player 0's record, in place of any other; its files in the save folder go now and after
    // the test.
    PetPlayerInfo* NamePlayer(const std::string& name)
    {
        PetPlayerInfo* record = FreshRecord(name);
        for (const std::string& file : {record->GetLevelFileName(), record->GetProgressFileName()}) {
            for (const char* suffix : {"", ".new", ".bad", ".bad2"}) {
                created.push_back(file + suffix);
                std::filesystem::remove(file + suffix);
            }
        }
        return record;
    }
    // A new record of the name in place of any other, its files left as they are.
    static PetPlayerInfo* FreshRecord(const std::string& name)
    {
        GameState* records = Engine::Instance()->GetGameState();
        records->ClearPlayerInfos();
        const RCPtr<PetPlayerInfo> record = new PetPlayerInfo(0, name, false, false);
        records->AddPlayerInfo(record.GetPtr());
        return record.GetPtr();
    }

    // Frames until the state changes, or 100.
    void RunUntilLeft()
    {
        for (int frame = 0; frame < 100 && Current() == start.GetPtr(); ++frame) {
            RunFrame();
        }
    }

    // A game of the first zoo played by the name, the hearts won in it, saved and left: its
    // pair is in the save folder.
    void SaveAGame(const std::string& name, int hearts) { PlayAndSave(NamePlayer(name), hearts); }

    // The saved game played again from its save, given more hearts and saved: a save that
    // keeps the one before as a backup.
    void PlayAndSaveAgain(const std::string& name, int hearts) { PlayAndSave(FreshRecord(name), hearts); }

    // The record's game started, the hearts given, saved and left.
    void PlayAndSave(PetPlayerInfo* record, int hearts)
    {
        Enter(*start);
        RunUntilLeft();
        ASSERT_EQ(Current(), play.GetPtr()) << console;
        record->AddHearts(hearts);
        ASSERT_TRUE(SaveCurrentPlayer());
        Engine::Instance()->ClearGameObjects();
    }

    // The column where the welcome line begins: centred on column 12 by the default font, whose
    // widths hold its size.
    static float WelcomeColumn(const std::string& line)
    {
        return 12.0f - 2.0f * Engine::Instance()->GetTextWriter()->GetTextWidth(line);
    }
    void ExpectWelcome(const std::string& line)
    {
        gl->Clear();
        start->Draw2d();
        // The first print of each row: its drop shadow is drawn in the same place first.
        std::vector<std::pair<float, float>> cells;
        for (const auto& cell : PrintCells(*gl)) {
            if (cells.empty() || cells.back().second != cell.second) {
                cells.push_back(cell);
            }
        }
        ASSERT_GE(cells.size(), 2u);
        EXPECT_FLOAT_EQ(cells[0].first, WelcomeColumn(line)) << line;
        EXPECT_FLOAT_EQ(cells[0].second, 6.0f);
        EXPECT_FLOAT_EQ(cells[1].first, WelcomeColumn("Please wait a moment..."));
        EXPECT_FLOAT_EQ(cells[1].second, 6.75f);
    }

    RCPtr<EsPetStartGame> start = new EsPetStartGame;
    RCPtr<RecordingState> play;
    RCPtr<RecordingState> failed;
    RCPtr<FilingProbe> probe;
    std::vector<std::string> created;
};

TEST_F(GameStart, ANewPlayerStartsTheFirstZooWithEveryTypeLockedAndNoHint)
{
    NamePlayer("startnew");
    SetTypeActivated("pet-block");
    Enter(*start);
    EXPECT_TRUE(start->IsNewGame());
    EXPECT_EQ(start->GetLevelFileName(), "level0.tovu2");
    EXPECT_FALSE(IsTypeActivated("pet-block"));
    ExpectWelcome("Welcome to Tovu Critterden!");
    RunUntilLeft();
    EXPECT_EQ(Current(), play.GetPtr()) << console;
    EXPECT_EQ(play->Count("OnNewGame"), 1);
    EXPECT_TRUE(GetPlayerObject(0));
    EXPECT_FALSE(TutorialBox::Instance()->IsVisible());
    // The room has its map of placed boxes, empty in a zoo without blocks.
    ASSERT_NE(GetBoxMap(0), nullptr);
    EXPECT_TRUE(GetBoxMap(0)->GetBoxes().empty());
}

TEST_F(GameStart, AZooWhoseFirstRoomIsNotTheYardGetsNeitherTheYardsPanesNorItsSign)
{
    Folder().Write("glass-panes.comp", EmptyScene());
    created.push_back(Folder().File("glass-panes.comp"));
    NamePlayer("startother");
    Enter(*start);
    RunUntilLeft();
    ASSERT_EQ(Current(), play.GetPtr()) << console;
    const RCPtr<SortScene> scene = Engine::Instance()->GetGameObjectAs<SortScene>(29900);
    EXPECT_FALSE(scene && scene->HasSolid("glass-panes.comp"));
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    ASSERT_TRUE(level);
    ASSERT_NE(level->GetRoom(0), nullptr);
    const auto* room = dynamic_cast<const SolidComposite*>(level->GetRoom(0)->GetScene().GetPtr());
    ASSERT_NE(room, nullptr);
    // Its scene, "empty.comp", as the room file names it.
    EXPECT_EQ(room->GetNumChildren(), 0);
}

// The program put the yard's panes into room 0 of every zoo at each start until a zoo saved
// them as an entry of its own: an older saved zoo gets that entry once and keeps it; a newer one
// without it (a downloaded zoo whose first room is not the yard) stays without.
TEST_F(GameStart, ASavedZooOlderThanThePanesEntryGetsTheYardsPanesOnceAndSavesThem)
{
    SortScene::Register();
    LeafSpec pane;
    pane.vertices = FloorSquare();
    Folder().Write("pane.leaf", LeafFile(pane, false));
    Folder().Write("glass-panes.comp", CompFile({{"pane.leaf", {0, 0, -5, 0, 0, 0}}}));
    created.push_back(Folder().File("pane.leaf"));
    created.push_back(Folder().File("glass-panes.comp"));
    const std::string panes = GameObjectEntry(29900, "sortscene", 0, "1\nglass-panes.comp\n");
    struct Case
    {
        int version;
        bool withEntry;
        size_t panesSaved;
    };
    for (const Case& c : {Case{11, false, 1}, Case{12, false, 1}, Case{12, true, 1}, Case{13, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.version) + (c.withEntry ? " with the entry" : ""));
        SaveAGame("startglass", 0);
        const std::string zoo = FreshRecord("startglass")->GetLevelFileName();
        WriteFile(zoo, std::to_string(c.version) + (c.withEntry ? "\n3" : "\n2") +
                           "\nadd_room\n1\nout.room\nadd-pet-player\n1\nplayer\n" + (c.withEntry ? panes : ""));
        // The second load reads the zoo as the first one saved it.
        for (int load = 0; load < 2; ++load) {
            SCOPED_TRACE(load);
            Enter(*start);
            RunUntilLeft();
            ASSERT_EQ(Current(), play.GetPtr()) << console;
            const RCPtr<SortScene> scene = Engine::Instance()->GetGameObjectAs<SortScene>(29900);
            EXPECT_EQ(scene ? scene->GetPieces().size() : 0u, c.panesSaved);
            EXPECT_EQ(scene && scene->HasSolid("glass-panes.comp"), c.panesSaved == 1);
            ASSERT_TRUE(SaveCurrentPlayer());
            const std::string saved = ReadFile(zoo);
            EXPECT_EQ(saved.rfind("// File version\n13\n", 0), 0u) << saved;
            for (const std::string line : {"\nsortscene\n", "\nglass-panes.comp\n"}) {
                size_t count = 0;
                for (size_t at = saved.find(line); at != std::string::npos; at = saved.find(line, at + 1)) {
                    ++count;
                }
                EXPECT_EQ(count, c.panesSaved) << line << saved;
            }
            Engine::Instance()->ClearGameObjects();
            FreshRecord("startglass");
        }
    }
}

TEST_F(GameStart, ASavedPlayerContinuesTheZooWithTheRecordAsSavedAndTheWelcomeBackHint)
{
    SaveAGame("startann", 40);
    const PetPlayerInfo* record = FreshRecord("startann");
    Enter(*start);
    EXPECT_FALSE(start->IsNewGame());
    EXPECT_EQ(start->GetLevelFileName(), record->GetLevelFileName());
    EXPECT_EQ(record->GetHearts(), 40);
    ExpectWelcome("Welcome back to Tovu Critterden!");
    RunUntilLeft();
    EXPECT_EQ(Current(), play.GetPtr()) << console;
    EXPECT_NE(GetBoxMap(0), nullptr);
    ASSERT_TRUE(TutorialBox::Instance()->IsVisible());
    EXPECT_THAT(TutorialBox::Instance()->GetPages().front().front(), testing::HasSubstr("Hello, welcome back"));
}

// The pair goes past an older pair kept aside, and the player is told on the console lines,
// in "errors.txt" and, once play begins, in the hint box.
TEST_F(GameStart, AProgressFileThatDoesNotLoadStartsANewGameAndKeepsThePairAsBadFiles)
{
    PetPlayerInfo* record = NamePlayer("startcut");
    const std::string zoo = record->GetLevelFileName();
    const std::string progress = record->GetProgressFileName();
    const std::string errors = GetSaveDir() + "errors.txt";
    std::filesystem::remove(errors);
    WriteFile(zoo, kFirstZoo);
    WriteFile(progress, "// File version\n1\n0\n");
    WriteFile(zoo + ".bad", "an older bad zoo");
    WriteFile(progress + ".bad", "an older bad progress");
    testing::internal::CaptureStdout();
    Enter(*start);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, testing::HasSubstr("Expected to load game progress but failed."));
    EXPECT_THAT(out, testing::HasSubstr("startcut.tovu2.bad2, startcut-prog.txt.bad2"));
    EXPECT_THAT(ReadFile(errors), testing::HasSubstr("Expected to load game progress but failed."));
    EXPECT_THAT(ReadFile(errors), testing::HasSubstr("The unreadable saved game was kept as startcut.tovu2.bad2"));
    EXPECT_TRUE(start->IsNewGame());
    EXPECT_EQ(start->GetLevelFileName(), "level0.tovu2");
    EXPECT_FALSE(PathExists(zoo));
    EXPECT_FALSE(PathExists(progress));
    EXPECT_EQ(ReadFile(zoo + ".bad"), "an older bad zoo");
    EXPECT_EQ(ReadFile(progress + ".bad"), "an older bad progress");
    EXPECT_EQ(ReadFile(zoo + ".bad2"), kFirstZoo);
    EXPECT_EQ(ReadFile(progress + ".bad2"), "// File version\n1\n0\n");
    RunUntilLeft();
    ASSERT_EQ(Current(), play.GetPtr()) << console;
    ASSERT_TRUE(TutorialBox::Instance()->IsVisible());
    // The zoo was whole: what the player is told was damaged is the progress.
    EXPECT_THAT(TutorialBox::Instance()->GetPages().front().front(), testing::HasSubstr("Your saved progress"));
    std::filesystem::remove(errors);
}

// An entry the zoo's reader refuses is not saved again: the zoo as it was is copied aside
// before play can save over it, and the player hears of it once.
TEST_F(GameStart, ASavedZooWithARefusedEntryIsKeptAsideBeforePlay)
{
    LevelWorkerAddPetFood::Register();
    const std::string damaged = "11\n3\nadd_room\n1\nout.room\nadd-pet-player\n1\nplayer\n"
                                "pet-food\n1\npamp.comp\n1\n0\n1\n0\n0\n0\n";
    SaveAGame("startpamp", 5);
    const PetPlayerInfo* record = FreshRecord("startpamp");
    const std::string zoo = record->GetLevelFileName();
    WriteFile(zoo, damaged);
    testing::internal::CaptureStdout();
    Enter(*start);
    RunUntilLeft();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(Current(), play.GetPtr()) << out;
    EXPECT_FALSE(start->IsNewGame());
    EXPECT_EQ(ReadFile(zoo + ".bad"), damaged);
    EXPECT_THAT(out, testing::HasSubstr("1 damaged entries were left out"));
    const std::vector<TutorialBox::Page>& pages = TutorialBox::Instance()->GetPages();
    ASSERT_FALSE(pages.empty());
    for (const TutorialBox::Page& page : pages) {
        for (const std::string& line : page) {
            EXPECT_THAT(line, testing::Not(testing::HasSubstr(".bad"))) << "a file's name is for errors.txt";
        }
    }
    EXPECT_EQ(TutorialBox::Instance()->GetQueueLength(), 1u);
    // After the save the zoo loads whole: nothing more is kept aside or said.
    ASSERT_TRUE(SaveCurrentPlayer());
    Engine::Instance()->ClearGameObjects();
    FreshRecord("startpamp");
    TutorialBox::Instance()->Clear();
    testing::internal::CaptureStdout();
    Enter(*start);
    RunUntilLeft();
    const std::string again = testing::internal::GetCapturedStdout();
    EXPECT_THAT(again, testing::Not(testing::HasSubstr("damaged entries")));
    EXPECT_FALSE(PathExists(zoo + ".bad2"));
    EXPECT_EQ(TutorialBox::Instance()->GetQueueLength(), 0u);
}

// A new game starts from a record as a new profile has it, whatever an earlier game in this
// run left in it (a lost game ended with yes, no zoo saved) or a progress file that failed
// part way read into it; the name and the online id stay.
TEST_F(GameStart, ANewGameStartsFromAFreshRecordKeepingTheNameAndTheOnlineId)
{
    for (const bool badProgress : {false, true}) {
        SCOPED_TRACE(badProgress ? "a progress file that fails after its hearts" : "no saved zoo");
        PetPlayerInfo* record = NamePlayer("startover");
        record->SetOnlineId(77);
        record->SetOnlineKey("77777777777777777777777777777777");
        record->AddHearts(40);
        record->AddPendingHearts(5);
        record->SetTutorialFlag(3);
        record->IncStat(Statistic::FRUIT_EATEN);
        record->GetTaskHistory().AddEntry({1000, 5001});
        SetTypeActivated("pet-block");
        if (badProgress) {
            WriteFile(record->GetLevelFileName(), kFirstZoo);
            WriteFile(record->GetProgressFileName(), "// File version\n1\n0\n55\n");
        }
        testing::internal::CaptureStdout();
        Enter(*start);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(start->IsNewGame());
        EXPECT_EQ(record->GetName(), "startover");
        EXPECT_EQ(record->GetOnlineId(), 77);
        EXPECT_EQ(record->GetOnlineKey(), "77777777777777777777777777777777");
        EXPECT_EQ(record->GetHearts(), 0);
        EXPECT_EQ(record->GetPendingHearts(), 0);
        EXPECT_FALSE(record->GetTutorialFlag(3));
        EXPECT_EQ(record->GetStat(Statistic::FRUIT_EATEN), 0);
        EXPECT_TRUE(record->GetTaskHistory().GetEntries().empty());
        EXPECT_FALSE(IsTypeActivated("pet-block"));
        Enter(*play);
    }
}

TEST_F(GameStart, AnInterruptedSaveIsFinishedBeforeTheChoice)
{
    SaveAGame("startnew", 12);
    const PetPlayerInfo* record = GetPetPlayerInfo(0);
    const std::string zoo = record->GetLevelFileName();
    const std::string progress = record->GetProgressFileName();
    std::filesystem::rename(zoo, zoo + ".new");
    std::filesystem::rename(progress, progress + ".new");
    FreshRecord("startnew");
    Enter(*start);
    EXPECT_FALSE(start->IsNewGame());
    EXPECT_TRUE(PathExists(zoo));
    EXPECT_FALSE(PathExists(zoo + ".new"));
    EXPECT_EQ(GetPetPlayerInfo(0)->GetHearts(), 12);
}

TEST_F(GameStart, APlayerWithoutAnOnlineIdAsksForOneAtEachEntryAndOneWithAnIdSetsIt)
{
    OnlineServerScope online;
    online.Server().SetBehaviour(LoopbackHttpServer::Behaviour::Hold);
    PetPlayerInfo* record = NamePlayer("startnew");
    OnlineManager::Instance()->SetOnlineId(5);
    Enter(*start);
    // The earlier player's id is gone at once.
    EXPECT_EQ(OnlineManager::Instance()->GetOnlineId(), -1);
    ASSERT_TRUE(online.Server().WaitForHeld(1, std::chrono::seconds(10)));
    EXPECT_EQ(LoopbackHttpServer::Parameter(online.OfTask("2").at(0), "playername"), "startnew");
    // The replies are polled by the start screen while the zoo loads.
    online.Server().Release();
    ASSERT_TRUE(OnlineServerScope::PumpUntil([&] { return record->GetOnlineId() == 42; },
                                             [&] { start->Update(); }));
    EXPECT_EQ(OnlineManager::Instance()->GetOnlineId(), 42);

    // Without an answer yet, each entry asks again.
    record->SetOnlineId(-1);
    online.Server().SetBehaviour(LoopbackHttpServer::Behaviour::Hold);
    Enter(*play);
    Enter(*start);
    ASSERT_TRUE(online.Server().WaitForHeld(1, std::chrono::seconds(10)));
    EXPECT_EQ(online.OfTask("2").size(), 2u);

    // A player with an id hands it to the manager and asks for nothing.
    record->SetOnlineId(7);
    Enter(*play);
    Enter(*start);
    EXPECT_EQ(OnlineManager::Instance()->GetOnlineId(), 7);
    EXPECT_EQ(online.OfTask("2").size(), 2u);
}

// With a server named, an id saved without its key (before the server handed keys out) proves
// nobody: the start asks for a new id and key and says why; an id with its key is kept.
TEST_F(GameStart, AnIdWithoutItsKeyIsReplacedAndTheGameSaysSo)
{
    OnlineServerScope online;
    GameState* settings = Engine::Instance()->GetGameState();
    const std::string server = settings->GetValue("server");
    settings->SetValue("server", "http://127.0.0.1:9/cgi-bin", false);
    online.Server().SetBehaviour(LoopbackHttpServer::Behaviour::Hold);
    PetPlayerInfo* record = NamePlayer("keyless");
    record->SetOnlineId(7);
    testing::internal::CaptureStdout();
    Enter(*start);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_THAT(console, testing::HasSubstr("This player's online id has no key: the server is asked for a new id"));
    EXPECT_EQ(record->GetOnlineId(), -1);
    ASSERT_TRUE(online.Server().WaitForHeld(1, std::chrono::seconds(10)));
    EXPECT_EQ(online.OfTask("2").size(), 1u);

    record->SetOnlineId(8);
    record->SetOnlineKey("88888888888888888888888888888888");
    Enter(*play);
    Enter(*start);
    EXPECT_EQ(record->GetOnlineId(), 8);
    EXPECT_EQ(OnlineManager::Instance()->GetOnlineId(), 8);
    EXPECT_EQ(online.OfTask("2").size(), 1u);
    online.Server().Release();
    settings->SetValue("server", server, false);
}

TEST_F(GameStart, AFirstZooThatFailsToLoadOrLacksTheAvatarGoesToTheLoadFailedScreenAtOnce)
{
    struct Row
    {
        const char* what;
        const char* zoo;
    };
    const Row rows[] = {
        {"first zoo without the avatar", "11\n1\nadd_room\n1\nout.room\n"},
        {"first zoo with an unknown worker", "11\n2\nadd_room\n1\nout.room\nno-such-worker\n"},
        {"no first zoo", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Engine::Instance()->ClearGameObjects();
        NamePlayer("startbad");
        if (row.zoo) {
            Folder().Write("level0.tovu2", row.zoo);
        } else {
            std::filesystem::remove(Folder().File("level0.tovu2"));
        }
        const int newGames = play->Count("OnNewGame");
        testing::internal::CaptureStdout();
        Enter(*start);
        EXPECT_TRUE(start->IsNewGame());
        RunUntilLeft();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Current(), failed.GetPtr());
        EXPECT_FALSE(Engine::Instance()->IsInTransition());
        EXPECT_THAT(out, testing::HasSubstr("Failed to load level."));
        EXPECT_EQ(play->Count("OnNewGame"), newGames);
    }
}

namespace
{

uint32_t g_clock = 0;
Timestamp StepClock() { return Timestamp(g_clock); }

} // namespace

// A saved zoo or progress that fails to load never locks its player out: the damaged pair is
// kept aside, and the newest earlier save that loads is played, the player told which of the
// two was damaged and from when the save is; with none that loads, a new zoo.
TEST_F(GameStart, ASavedZooThatFailsToLoadPlaysTheNewestBackupThatLoadsElseANewZoo)
{
    struct Row
    {
        const char* what;
        const char* zoo;          // the saved zoo's text, null for the zoo as saved
        const char* progress;     // likewise the progress file's
        int backups;              // earlier saves kept before the damage
        bool damageNewestBackup;  // its zoo damaged too
        int hearts;               // what the game played holds
        const char* hint;
        const char* logged;
    };
    const char* const cutZoo = "11\n2\nadd_room\n1\n";
    const char* const zooFailed = "Failed to load level.";
    const char* const progressFailed = "Expected to load game progress but failed.";
    const Row rows[] = {
        {"no backup, the avatar missing", "11\n1\nadd_room\n1\nout.room\n", nullptr, 0, false, 0,
         "Your saved zoo could not be read, so a new zoo begins", zooFailed},
        {"no backup, cut short", cutZoo, nullptr, 0, false, 0, "Your saved zoo could not be read, so a new zoo begins", zooFailed},
        {"a backup", cutZoo, nullptr, 1, false, 10, "Your saved zoo could not be loaded, so your earlier save (", zooFailed},
        {"the newest backup damaged too", cutZoo, nullptr, 2, true, 10,
         "Your saved zoo could not be loaded, so your earlier save (", zooFailed},
        {"the progress cut short, no backup", nullptr, "1\n", 0, false, 0,
         "Your saved progress could not be read, so a new zoo begins", progressFailed},
        {"the progress cut short, a backup", nullptr, "1\n", 1, false, 10,
         "Your saved progress could not be loaded, so your earlier save (", progressFailed},
        {"the progress cut short, the newest backup's zoo too", nullptr, "1\n", 2, true, 10,
         "Your saved progress could not be loaded, so your earlier save (", progressFailed},
    };
    Timestamp::SetClock(&StepClock);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g_clock = 1800000000;
        Engine::Instance()->ClearGameObjects();
        const std::string name = "startbad";
        std::filesystem::remove_all(GetBackupFolder(name));
        for (const char* left : {".tovu2", "-prog.txt", ".tovu2.bad", "-prog.txt.bad"}) {
            std::filesystem::remove(GetSaveDir() + name + left);
        }
        Folder().Write("level0.tovu2", kFirstZoo);
        // Saves of 10 hearts, then 10 more each; each after the first keeps the one before.
        SaveAGame(name, 10);
        for (int save = 1; save <= row.backups; ++save) {
            g_clock += 60;
            PlayAndSaveAgain(name, 10);
        }
        const std::vector<SaveBackup> backups = ListBackups(name);
        ASSERT_EQ(backups.size(), static_cast<size_t>(row.backups));
        if (row.damageNewestBackup) {
            WriteFile(backups[0].GetZoo() + ".x", cutZoo);
            std::filesystem::rename(backups[0].GetZoo() + ".x", backups[0].GetZoo());
        }
        const PetPlayerInfo* record = FreshRecord(name);
        const std::string zoo = row.zoo ? row.zoo : ReadFile(record->GetLevelFileName());
        WriteFile(record->GetLevelFileName(), zoo);
        if (row.progress) {
            WriteFile(record->GetProgressFileName(), row.progress);
        }
        TutorialBox::Instance()->Clear();
        testing::internal::CaptureStdout();
        Enter(*start);
        RunUntilLeft();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_THAT(out, testing::HasSubstr(row.logged));
        ASSERT_EQ(Current(), play.GetPtr()) << out;
        EXPECT_EQ(start->IsNewGame(), row.hearts == 0);
        EXPECT_EQ(GetPetPlayerInfo(0)->GetHearts(), row.hearts);
        EXPECT_EQ(ReadFile(GetSaveDir() + name + ".tovu2.bad"), zoo);
        EXPECT_TRUE(PathExists(GetSaveDir() + name + "-prog.txt.bad"));
        ASSERT_TRUE(TutorialBox::Instance()->IsVisible());
        std::string pages;
        for (const auto& page : TutorialBox::Instance()->GetPages()) {
            for (const std::string& line : page) {
                pages += line + " ";
            }
        }
        EXPECT_THAT(pages, testing::HasSubstr(row.hint)) << out;
        // Where the damaged pair went is for errors.txt; the player hears it is kept, in plain words.
        EXPECT_THAT(pages, testing::HasSubstr("The damaged one is kept safe"));
        EXPECT_THAT(pages, testing::Not(testing::HasSubstr(".bad")));
        EXPECT_THAT(pages, testing::Not(testing::HasSubstr(".tovu2")));
        EXPECT_THAT(out, testing::HasSubstr("startbad.tovu2.bad"));
        // Every backup stays for another time.
        EXPECT_EQ(ListBackups(name).size(), static_cast<size_t>(row.backups));
        Engine::Instance()->ClearGameObjects();
    }
    Timestamp::SetClock(nullptr);
}

// Going back to an earlier save on purpose: the pair in place is kept as a backup first, so
// that the player can come back to it, and the save put back is what the next game plays, also
// when the two were kept within the same second.
TEST_F(GameStart, ABackupPutBackIsWhatIsPlayedAndThePairItReplacedIsKeptFirst)
{
    Timestamp::SetClock(&StepClock);
    g_clock = 1800000000;
    Engine::Instance()->ClearGameObjects();
    const std::string name = "startback";
    std::filesystem::remove_all(GetBackupFolder(name));
    Folder().Write("level0.tovu2", kFirstZoo);
    // 10 hearts, then 20: the first pair is the one backup.
    SaveAGame(name, 10);
    PlayAndSaveAgain(name, 10);
    const PetPlayerInfo files(0, name, false, false);
    const std::string zoo = files.GetLevelFileName();
    const std::string progress = files.GetProgressFileName();

    struct Step
    {
        const char* what;
        int hearts;  // what the save put back holds
    };
    const Step steps[] = {{"back to the first save", 10}, {"forward again to the one replaced", 20}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::string zooBefore = ReadFile(zoo);
        const std::string progressBefore = ReadFile(progress);
        const std::vector<SaveBackup> before = ListBackups(name);
        // The one save kept that differs from the pair in place.
        const auto chosen = std::find_if(before.begin(), before.end(), [&](const SaveBackup& backup) {
            return ReadFile(backup.GetProgress()) != progressBefore;
        });
        ASSERT_NE(chosen, before.end());
        const std::string chosenZoo = ReadFile(chosen->GetZoo());
        ASSERT_TRUE(RestoreBackup(name, *chosen, zoo, progress, 0.0f));
        EXPECT_EQ(ReadFile(zoo), chosenZoo);

        const std::vector<SaveBackup> after = ListBackups(name);
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(ReadFile(after[0].GetZoo()), zooBefore) << "the pair replaced, kept first";
        EXPECT_EQ(ReadFile(after[0].GetProgress()), progressBefore);

        FreshRecord(name);
        Enter(*start);
        RunUntilLeft();
        ASSERT_EQ(Current(), play.GetPtr()) << console;
        EXPECT_FALSE(start->IsNewGame());
        EXPECT_EQ(GetPetPlayerInfo(0)->GetHearts(), step.hearts);
        Engine::Instance()->ClearGameObjects();
    }
    Timestamp::SetClock(nullptr);
}

TEST_F(GameStart, TheHandOverRunsOnceAndTheLoadStopsDuringTheFade)
{
    NamePlayer("startnew");
    Enter(*start);
    int frames = 0;
    while (!Engine::Instance()->IsInTransition() && Current() == start.GetPtr() && frames++ < 100) {
        RunFrame();
    }
    ASSERT_TRUE(Engine::Instance()->IsInTransition());
    EXPECT_EQ(probe->Count("OnNewGame"), 1);
    const int filed = probe->filed;
    while (Current() == start.GetPtr() && frames++ < 200) {
        RunFrame();
    }
    EXPECT_EQ(Current(), play.GetPtr());
    EXPECT_EQ(probe->Count("OnNewGame"), 1);
    EXPECT_EQ(probe->Count("ResetPlayers"), 1);
    EXPECT_EQ(play->Count("SetActive 1"), 1);
    // No step of the load after the hand-over: a cached level would file its objects again.
    EXPECT_EQ(probe->filed, filed);
}

TEST_F(GameStart, TheBarStaysEmptyUntilWorkersAreDeclaredThenShowsTheShareDone)
{
    NamePlayer("startnew");
    Enter(*start);
    std::vector<float> values;
    while (Current() == start.GetPtr() && !Engine::Instance()->IsInTransition() && values.size() < 100) {
        RunFrame();
        values.push_back(start->GetProgressBar()->GetValue());
    }
    // The first step reads the file's head, each later one runs a worker.
    EXPECT_EQ(values, (std::vector<float>{0.0f, 0.0f, 0.5f, 1.0f}));
}

TEST(PlayerNameSeed, EachByteCountsAsSignedShiftedByItsPlace)
{
    struct Row
    {
        std::string name;
        uint32_t seed;
    };
    const Row rows[] = {
        {"", 0u},
        {"ab", 293u},
        {"\xE9", static_cast<uint32_t>(-23)},
        // 33 bytes: the 33rd shifts by 0 again.
        {std::string(33, '\x01'), 0u},
        // 40 bytes of -1: the sum wraps (the sanitizer tree checks the arithmetic).
        {std::string(40, '\xFF'), 0xFFFFFF02u},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PlayerNameSeed(row.name), row.seed) << row.name.size();
    }
}

} // namespace
