// Saving the zoo and progress pair: what a refused or failing save leaves, and that a save cut
// short at any step, or killed at any moment, leaves the old pair or the new one, never a mix,
// once the next load has finished it; a pair saved by an earlier build loads and saves again
// as it was.
#include "support/CaseName.h"
#include "support/EngineTesting.h"
#include "support/FileSizeLimit.h"
#include "support/ShippedData.h"
#include "support/TempDir.h"

#include "app/Wiring.h"
#include "core/files/File.h"
#include "core/maths/Orientation.h"
#include "core/files/SaveDir.h"
#include "core/base/Timestamp.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/SaveBackups.h"
#include "render/models/CharacterManager.h"
#include "runtime/Engine.h"
#include "world/objects/GameObject.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Tovu;

namespace
{

// Set in a forked child only: the child ends, as if the power went, right after that many more
// renames (by path or inside an open folder). Every step of a save ends in one (a File put in
// place, a backup's folder, or a ".new" file moved).
int g_exitAfterRenames = 0;

} // namespace

extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const int result = real(from, to);
    if (result == 0 && g_exitAfterRenames > 0 && --g_exitAfterRenames == 0) {
        _exit(0);
    }
    return result;
}

extern "C" int renameat(int fromAt, const char* from, int toAt, const char* to)
{
    using Rename = int (*)(int, const char*, int, const char*);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "renameat"));
    const int result = real(fromAt, from, toAt, to);
    if (result == 0 && g_exitAfterRenames > 0 && --g_exitAfterRenames == 0) {
        _exit(0);
    }
    return result;
}

namespace
{

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SaveGameTest : public TovuTest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RemovePlayerFiles();
        RegisterProgramTypes();
        std::string console;
        // The zoo's characters stay loaded for the whole run; the zoo is read again each test.
        static const bool characters = TovuTest::LoadShipped([] { return CharacterManager::Instance()->Load("charlist.txt"); }, &console);
        ASSERT_TRUE(characters) << console;
        ASSERT_TRUE(TovuTest::LoadShippedLevel("level0.tovu2", &console)) << console;
        m_record = new PetPlayerInfo(0, m_name);
    }

    void TearDown() override
    {
        RemovePlayerFiles();
        EngineTest::TearDown();
    }

    // The files of this test's player, by name.
    std::set<std::string> PlayerFiles() const
    {
        std::set<std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(GetSaveDir())) {
            const std::string file = entry.path().filename().string();
            if (file.rfind(m_name, 0) == 0) {
                files.insert(file);
            }
        }
        return files;
    }

    void RemovePlayerFiles() const
    {
        for (const std::string& file : PlayerFiles()) {
            fs::remove(GetSaveDir() + file);
        }
        fs::remove_all(GetBackupFolder(m_name));
    }

    // One of two saves told apart in both files: the hearts, and where a portal comes out.
    void SetState(const int state)
    {
        m_record->AddHearts(state - m_record->GetHearts());
        const RCPtr<GameObject> exit(dynamic_cast<GameObject*>(Engine::Instance()->GetGameObject(101).GetPtr()));
        ASSERT_TRUE(exit);
        Orientation place = *exit->GetOrientation();
        place.SetX(static_cast<float>(state));
        exit->SetOrientation(place);
    }

    struct Pair
    {
        std::string zoo;
        std::string progress;
        bool operator==(const Pair& other) const = default;
    };

    // Each backup a whole pair that one of the saves wrote.
    void ExpectWholeBackups(const std::set<Pair*>& allowed, const std::string& when) const
    {
        for (const SaveBackup& backup : ListBackups(m_name)) {
            const Pair kept{ReadAll(backup.GetZoo()), ReadAll(backup.GetProgress())};
            bool known = false;
            for (const Pair* pair : allowed) {
                known = known || kept == *pair;
            }
            EXPECT_TRUE(known) << when << ": the backup " << backup.folder << " is not one save";
        }
    }

    Pair ReadPair() const { return {ReadAll(m_record->GetLevelFileName()), ReadAll(m_record->GetProgressFileName())}; }

    // The pair each of the two states saves.
    Pair SavedState(const int state)
    {
        SetState(state);
        EXPECT_TRUE(m_record->SaveGame());
        return ReadPair();
    }

    // The next load finishes whatever a save left; then exactly the pair must be there, and load.
    void ExpectFinishedPair(const std::set<Pair*>& allowed, const std::string& when)
    {
        PetPlayerInfo reader(0, m_name);
        ASSERT_TRUE(reader.LoadProgress()) << when;
        EXPECT_EQ(PlayerFiles(), (std::set<std::string>{m_name + ".tovu2", m_name + "-prog.txt"})) << when;
        const Pair found = ReadPair();
        bool known = false;
        for (const Pair* pair : allowed) {
            known = known || found == *pair;
        }
        EXPECT_TRUE(known) << when << ": hearts line of the progress and the zoo do not make one save";
        File zoo(true, File::IMPL_STD);
        EXPECT_TRUE(zoo.OpenRead(m_record->GetLevelFileName(), {.useRoot = false})) << when;
    }

    // Saves of the two states in turn in a child, killed at a random moment, kills times: each
    // kill leaves one of the pairs, finished, and backups that are whole pairs.
    void KillSavesAtRandom(const int kills)
    {
        Pair states[2] = {SavedState(1), SavedState(2)};
        const auto start = std::chrono::steady_clock::now();
        SavedState(1);
        const auto saveTime = std::chrono::steady_clock::now() - start;
        const long long microseconds = std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count();
        std::cout << "One save of the shipped zoo: " << microseconds << " us\n";

        std::mt19937 random(24);
        // Over a few saves of the child, which start a little after the fork.
        std::uniform_int_distribution<long long> moment(0, 3 * microseconds + 1000);
        int unfinished = 0;
        for (int kill = 0; kill < kills; ++kill) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int save = 0;; ++save) {
                    SetState(2 - save % 2);
                    m_record->SaveGame();
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            unfinished += PlayerFiles().size() > 2 ? 1 : 0;
            ExpectFinishedPair({&states[0], &states[1]}, "kill " + std::to_string(kill));
            ExpectWholeBackups({&states[0], &states[1]}, "kill " + std::to_string(kill));
            if (HasFailure()) {
                break;
            }
        }
        std::cout << "Kills that left a save unfinished: " << unfinished << " of " << kills << "\n";
    }

    const std::string m_name = "saver";
    RCPtr<PetPlayerInfo> m_record;
};

TEST_F(SaveGameTest, ANoSaveRecordWritesNothingAndABadNameIsRefused)
{
    m_record->SetNoSave(true);
    EXPECT_TRUE(m_record->SaveGame());
    EXPECT_TRUE(PlayerFiles().empty());

    for (const char* name : {"", "../up", " lead", "a/b", "dot."}) {
        PetPlayerInfo bad(0, name);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(bad.SaveGame()) << name;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("not a valid name"), std::string::npos) << name;
    }
    EXPECT_FALSE(fs::exists(GetSaveDir() + "../up.tovu2"));
    EXPECT_FALSE(fs::exists(GetSaveDir() + ".tovu2"));
}

TEST_F(SaveGameTest, WritesTheZooAndTheProgressWithThePendingHeartsAsOwned)
{
    m_record->AddHearts(3);
    m_record->AddPendingHearts(7);
    ASSERT_TRUE(m_record->SaveGame());
    EXPECT_EQ(PlayerFiles(), (std::set<std::string>{m_name + ".tovu2", m_name + "-prog.txt"}));
    PetPlayerInfo reader(0, m_name);
    ASSERT_TRUE(reader.LoadProgress());
    EXPECT_EQ(reader.GetHearts(), 10);
    EXPECT_EQ(m_record->GetPendingHearts(), 7);
    const std::string zoo = ReadAll(m_record->GetLevelFileName());
    // Saved in the form that keeps the items' names.
    EXPECT_EQ(zoo.rfind("// File version\n13\n", 0), 0u) << zoo;
    EXPECT_NE(zoo.find("portaldest"), std::string::npos) << zoo;
}

TEST_F(SaveGameTest, AFailingZooSaveStopsBeforeTheProgressAndLeavesTheOldPair)
{
    const Pair old = SavedState(1);
    SetState(2);
    // Room for the console's capture, not for the zoo.
    const size_t limit = 600;
    ASSERT_GT(old.zoo.size(), limit);
    testing::internal::CaptureStdout();
    bool saved = true;
    {
        const TovuTest::FileSizeLimit full(limit);
        saved = m_record->SaveGame();
    }
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(saved);
    EXPECT_NE(console.find("Failed to save level data"), std::string::npos) << console;
    EXPECT_EQ(console.find("-prog.txt"), std::string::npos) << console;
    EXPECT_EQ(ReadPair(), old);
    EXPECT_EQ(PlayerFiles(), (std::set<std::string>{m_name + ".tovu2", m_name + "-prog.txt"}));
}

TEST_F(SaveGameTest, AFailingProgressSaveLeavesTheOldPairAndNoNewFile)
{
    // An empty zoo is far smaller than a progress file, so only the progress passes the limit.
    LevelServer::Instance()->ResetFactory();
    ASSERT_TRUE(m_record->SaveGame());
    const Pair old = ReadPair();
    m_record->AddHearts(1);
    ASSERT_LT(old.zoo.size(), 200u);
    ASSERT_GT(old.progress.size(), 200u);
    bool saved = true;
    {
        // The console's capture could not grow either: its lines are not looked at.
        const TovuTest::FileSizeLimit full(200);
        testing::internal::CaptureStdout();
        saved = m_record->SaveGame();
        testing::internal::GetCapturedStdout();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadPair(), old);
    EXPECT_EQ(PlayerFiles(), (std::set<std::string>{m_name + ".tovu2", m_name + "-prog.txt"}));
}

// Files a save cut short can leave beside the pair, and what the next load makes of them.
struct LeftCase
{
    const char* what;
    bool zooNew;
    bool progressNew;
    std::vector<const char*> strays;
    bool becomesNew;
};

class SaveGameLeftovers : public SaveGameTest, public testing::WithParamInterface<LeftCase>
{
};

TEST_P(SaveGameLeftovers, FinishInTheOldOrTheNewPair)
{
    const LeftCase& c = GetParam();
    Pair old = SavedState(1);
    Pair next = SavedState(2);
    std::ofstream(m_record->GetLevelFileName()) << old.zoo;
    std::ofstream(m_record->GetProgressFileName()) << old.progress;
    if (c.zooNew) {
        std::ofstream(m_record->GetLevelFileName() + ".new") << next.zoo;
    }
    if (c.progressNew) {
        std::ofstream(m_record->GetProgressFileName() + ".new") << next.progress;
    }
    if (c.progressNew && !c.zooNew) {
        // The zoo had already moved.
        std::ofstream(m_record->GetLevelFileName()) << next.zoo;
    }
    for (const char* stray : c.strays) {
        std::ofstream(GetSaveDir() + m_name + stray) << "half";
    }
    ExpectFinishedPair({c.becomesNew ? &next : &old}, c.what);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveGameLeftovers,
    testing::Values(LeftCase{"both new files", true, true, {}, true},
                    LeftCase{"the progress alone after the zoo moved", false, true, {}, true},
                    LeftCase{"the zoo alone", true, false, {".tovu2.new.tmp"}, false},
                    LeftCase{"half written zoo", false, false, {".tovu2.new.tmp"}, false},
                    LeftCase{"half written progress", true, false, {"-prog.txt.new.tmp"}, false},
                    LeftCase{"old temporary files", false, false, {".tovu2.tmp", "-prog.txt.tmp"}, false}),
    TovuTest::CaseName());

TEST_F(SaveGameTest, ASaveCutShortAfterAnyStepFinishesInOnePair)
{
    Pair old = SavedState(1);
    Pair next = SavedState(2);
    // The five steps: the zoo's ".new" closed, the progress's ".new" closed, the old pair's
    // backup put in place, the zoo moved, the progress moved; only once the progress is whole
    // may the new pair win.
    for (int renames = 1; renames <= 5; ++renames) {
        std::ofstream(m_record->GetLevelFileName()) << old.zoo;
        std::ofstream(m_record->GetProgressFileName()) << old.progress;
        SetState(2);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            g_exitAfterRenames = renames;
            m_record->SaveGame();
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "after " << renames << " renames";
        ExpectFinishedPair({renames == 1 ? &old : &next}, "after " + std::to_string(renames) + " renames");
        ExpectWholeBackups({&old, &next}, "after " + std::to_string(renames) + " renames");
    }
}

int64_t g_now = 0;
Timestamp TestNow() { return Timestamp(g_now); }

TEST_F(SaveGameTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewPair) { KillSavesAtRandom(200); }

// What stands in the save folder in place of a folder of the backups, pointing out of it.
struct LinkCase
{
    const char* what;
    const char* path;  // under the save folder, "{p}" the player
    bool dangling;     // to nothing, else to a folder outside holding a pair of its own
    bool backupsKept;  // the saves still keep backups (beside a link that is one backup)
};

const LinkCase LINK_CASES[] = {
    {"backups a link", "backups", false, false},
    {"backups a link to nothing", "backups", true, false},
    {"the player's backups a link", "backups/{p}", false, false},
    {"the player's backups a link to nothing", "backups/{p}", true, false},
    {"a backup a link", "backups/{p}/1800000000-5", false, true},
    {"a backup a link to nothing", "backups/{p}/1800000001-5", true, true},
};

// Every file under the folder with its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? ReadAll(entry.path()) : "(folder)";
    }
    return files;
}

class SaveGameLinks : public SaveGameTest, public testing::WithParamInterface<LinkCase>
{
protected:
    void SetUp() override
    {
        SaveGameTest::SetUp();
        std::string path = GetParam().path;
        if (const std::string::size_type player = path.find("{p}"); player != std::string::npos) {
            path.replace(player, 3, m_name);
        }
        m_link = GetSaveDir() + path;
        fs::remove_all(GetSaveDir() + "backups");
        // Outside, what a backup holds: a pair the game would load.
        m_outside.Write("pair/zoo.tovu2", "11\n0\n");
        m_outside.Write("pair/prog.txt", "1\n");
        fs::create_directories(fs::path(m_link).parent_path());
        fs::create_directory_symlink(GetParam().dangling ? m_outside.File("nothing") : m_outside.File("pair"), m_link);
        m_before = FilesUnder(m_outside.Path());
    }

    void TearDown() override
    {
        fs::remove(m_link);
        fs::remove_all(GetSaveDir() + "backups");
        SaveGameTest::TearDown();
    }

    // Nothing was written outside, and the link is as it was.
    void ExpectNothingThroughTheLink(const std::string& when) const
    {
        EXPECT_EQ(FilesUnder(m_outside.Path()), m_before) << when;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(m_link))) << when;
        for (const SaveBackup& backup : ListBackups(m_name)) {
            EXPECT_EQ(fs::canonical(backup.folder).string().rfind(fs::canonical(GetSaveDir()).string(), 0), 0u)
                << when << ": " << backup.folder << " is offered";
        }
    }

    std::string m_link;
    TovuTest::TempDir m_outside;
    std::map<std::string, std::string> m_before;
};

TEST_P(SaveGameLinks, SavesGoOnTellingItOnceAndNothingIsWrittenOrReadThroughIt)
{
    Timestamp::SetClock(&TestNow);
    testing::internal::CaptureStdout();
    for (int state = 1; state <= 4; ++state) {
        g_now = 1800000100 + 10 * state;
        SavedState(state);
    }
    Timestamp::SetClock(nullptr);
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string told = "is a link or a file, not a folder the game made";
    EXPECT_NE(console.find(told), std::string::npos) << console;
    EXPECT_EQ(console.find(told), console.rfind(told)) << "told once: " << console;
    ExpectNothingThroughTheLink("after the saves");
    EXPECT_EQ(ListBackups(m_name).size(), GetParam().backupsKept ? 3u : 0u);

    // A restore neither: the backup the link stands for is no backup of the game's.
    SaveBackup through;
    through.player = m_name;
    through.name = fs::path(m_link).filename().string();
    through.folder = m_link + "/";
    const Pair now = ReadPair();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(RestoreBackup(m_name, through, m_record->GetLevelFileName(), m_record->GetProgressFileName(), 1.0f));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadPair(), now);
    ExpectNothingThroughTheLink("after a restore");
}

TEST_P(SaveGameLinks, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewPairAndNothingOutside)
{
    testing::internal::CaptureStdout();
    KillSavesAtRandom(40);
    testing::internal::GetCapturedStdout();
    ExpectNothingThroughTheLink("after the kills");
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveGameLinks, testing::ValuesIn(LINK_CASES), TovuTest::CaseName());


// Each save keeps the pair it replaces; the three newest and the first of each of the last
// seven days stay, the rest go, so what they take is bounded however long one plays.
TEST_F(SaveGameTest, EachSaveKeepsThePairItReplacesAndOldOnesArePruned)
{
    Timestamp::SetClock(&TestNow);
    const uint32_t day = 86400;
    const uint32_t start = 1800000000;  // a day's noon or so in any zone
    g_now = start;
    const Pair first = SavedState(1);
    EXPECT_TRUE(ListBackups(m_name).empty()) << "the first save replaces nothing";
    for (int save = 2; save <= 5; ++save) {
        g_now = start + 10 * static_cast<uint32_t>(save);
        SavedState(save);
    }
    std::vector<uint32_t> times;
    for (const SaveBackup& backup : ListBackups(m_name)) {
        times.push_back(backup.savedAt);
    }
    // Newest three, and the day's first one.
    EXPECT_EQ(times, (std::vector<uint32_t>{start + 50, start + 40, start + 30, start + 20}));
    EXPECT_EQ(ReadAll(ListBackups(m_name).back().GetZoo()), first.zoo);

    for (uint32_t d = 1; d <= 9; ++d) {
        g_now = start + d * day;
        SavedState(static_cast<int>(10 + d));
    }
    times.clear();
    for (const SaveBackup& backup : ListBackups(m_name)) {
        times.push_back(backup.savedAt);
    }
    std::vector<uint32_t> expected;
    for (uint32_t d = 9; d >= 3; --d) {
        expected.push_back(start + d * day);
    }
    EXPECT_EQ(times, expected);
    EXPECT_LE(times.size(), static_cast<size_t>(NUM_NEWEST_BACKUPS + NUM_DAILY_BACKUPS));
    Timestamp::SetClock(nullptr);
}

// A backup put back is the pair as it was, through the same finish as a save's.
TEST_F(SaveGameTest, ABackupPutInPlaceIsThePairItKept)
{
    const Pair old = SavedState(1);
    SavedState(2);
    const std::vector<SaveBackup> backups = ListBackups(m_name);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_NE(backups[0].Describe().find("played"), std::string::npos);
    ASSERT_TRUE(PutBackupInPlace(backups[0], m_record->GetLevelFileName(), m_record->GetProgressFileName()));
    ExpectFinishedPair({const_cast<Pair*>(&old)}, "restored");
    // The backup stays for another time.
    EXPECT_EQ(ReadAll(ListBackups(m_name)[0].GetZoo()), old.zoo);
}

// Put back twice, a backup is the pair in place, and no ".new" name of either file stays.
TEST_F(SaveGameTest, ABackupPutBackTwiceLeavesOnlyThePair)
{
    const Pair old = SavedState(1);
    SavedState(2);
    const SaveBackup chosen = ListBackups(m_name).at(0);
    for (int time = 1; time <= 2; ++time) {
        ASSERT_TRUE(RestoreBackup(m_name, chosen, m_record->GetLevelFileName(), m_record->GetProgressFileName(), 1.0f));
        EXPECT_EQ(ReadPair(), old) << "put back " << time;
        EXPECT_EQ(PlayerFiles(), (std::set<std::string>{m_name + ".tovu2", m_name + "-prog.txt"})) << "put back " << time;
    }
}

// Backups kept after 2038 and after 2106 are listed in order and put back as any other, and the
// pair a restore replaces is listed among them.
TEST_F(SaveGameTest, BackupsKeptAfter2038AreListedAndPutBack)
{
    Timestamp::SetClock(&TestNow);
    for (const int64_t start : {int64_t{2147483647} + 100, int64_t{4294967296} + 100}) {
        RemovePlayerFiles();
        g_now = start;
        const Pair first = SavedState(1);
        g_now = start + 10;
        SavedState(2);
        g_now = start + 20;
        const Pair third = SavedState(3);
        std::vector<int64_t> times;
        for (const SaveBackup& backup : ListBackups(m_name)) {
            times.push_back(backup.savedAt);
        }
        EXPECT_EQ(times, (std::vector<int64_t>{start + 20, start + 10})) << start;
        ASSERT_EQ(times.size(), 2u);
        g_now = start + 30;
        ASSERT_TRUE(RestoreBackup(m_name, ListBackups(m_name)[1], m_record->GetLevelFileName(),
                                  m_record->GetProgressFileName(), 3.0f));
        EXPECT_EQ(ReadPair(), first) << start;
        const std::vector<SaveBackup> after = ListBackups(m_name);
        ASSERT_EQ(after.size(), 3u) << start;
        EXPECT_EQ(after[0].savedAt, start + 30);
        EXPECT_EQ(ReadAll(after[0].GetZoo()), third.zoo) << start;
        EXPECT_NE(after[0].Describe().find(Timestamp(start + 30).ToString()), std::string::npos) << after[0].Describe();
    }
    Timestamp::SetClock(nullptr);
}

// A pair the game saved (a new player's first zoo, walked in and saved from the pause menu, the
// camera and the organ activated) is read as the game continues it and saved again: both files
// come out as they went in, and the activated kinds are the game's while it plays.
TEST_F(SaveGameTest, APairSavedByAnEarlierBuildLoadsAndSavesAsItWas)
{
    const std::string fixtures = std::string(TOVU_TEST_DATA_DIR) + "/saved-game/";
    const Pair kept{ReadAll(fixtures + "zoo.tovu2"), ReadAll(fixtures + "progress.txt")};
    ASSERT_FALSE(kept.zoo.empty());
    ASSERT_FALSE(kept.progress.empty());
    std::ofstream(m_record->GetLevelFileName(), std::ios::binary) << kept.zoo;
    std::ofstream(m_record->GetProgressFileName(), std::ios::binary) << kept.progress;

    ClearActivatedTypes();
    ASSERT_TRUE(m_record->LoadProgress());
    EXPECT_EQ(GetActivatedTypes(), (std::set<std::string>{"camera", "organ"}));
    std::string console;
    LevelServer::Instance()->ClearCache();
    const std::string zoo = m_record->GetLevelFileName();
    ASSERT_TRUE(TovuTest::LoadShipped(
        [&zoo] {
            int answer = LevelFactory::STEP_MORE;
            for (int step = 0; step < 1000 && answer == LevelFactory::STEP_MORE; ++step) {
                answer = LevelServer::Instance()->LoadLevel(zoo, true, 0, false);
            }
            return answer == LevelFactory::STEP_DONE;
        },
        &console))
        << console;

    ASSERT_TRUE(m_record->SaveGame());
    const Pair saved = ReadPair();
    EXPECT_EQ(saved.progress, kept.progress);
    EXPECT_EQ(saved.zoo, kept.zoo);
}

} // namespace

// The progress file holds the player's online key: wherever a save or a restore leaves a copy
// of it, no other user of the machine may read it, though the umask lets them read the zoo.
class SaveGameSecret;

struct SecretCase
{
    const char* what;
    // Run after a first save; the path whose mode is looked at.
    std::function<std::string(SaveGameSecret&)> arrange;
};

class SaveGameSecret : public SaveGameTest, public testing::WithParamInterface<SecretCase>
{
public:
    void SetUp() override
    {
        SaveGameTest::SetUp();
        m_umask = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(m_umask);
        SaveGameTest::TearDown();
    }

    bool Save() { return m_record->SaveGame(); }
    std::string ZooFile() const { return m_record->GetLevelFileName(); }
    std::string ProgressFile() const { return m_record->GetProgressFileName(); }
    std::string NewestBackupsProgress() const { return ListBackups(m_name).at(0).GetProgress(); }
    bool Restore() const { return RestoreBackup(m_name, ListBackups(m_name).at(0), ZooFile(), ProgressFile(), 1.0f); }

private:
    mode_t m_umask = 022;
};

unsigned ModeOf(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 01000;
}

TEST_P(SaveGameSecret, NoOneElseMayReadTheProgressAndTheZooKeepsItsMode)
{
    const SecretCase& c = GetParam();
    SavedState(1);
    const std::string looked = c.arrange(*this);
    EXPECT_EQ(ModeOf(looked), 0600u) << c.what << ": " << looked;
    EXPECT_EQ(ModeOf(ProgressFile()), 0600u) << c.what;
    EXPECT_EQ(ModeOf(ZooFile()), 0644u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveGameSecret,
    testing::Values(SecretCase{"the progress file",
                               [](SaveGameSecret& t) {
                                   EXPECT_TRUE(t.Save());
                                   return t.ProgressFile();
                               }},
                    SecretCase{"a backup's copy",
                               [](SaveGameSecret& t) {
                                   EXPECT_TRUE(t.Save());
                                   return t.NewestBackupsProgress();
                               }},
                    SecretCase{"a progress file that was 0644",
                               [](SaveGameSecret& t) {
                                   EXPECT_EQ(::chmod(t.ProgressFile().c_str(), 0644), 0);
                                   EXPECT_TRUE(t.Save());
                                   return t.ProgressFile();
                               }},
                    SecretCase{"a backup kept of a progress file that was 0644",
                               [](SaveGameSecret& t) {
                                   EXPECT_EQ(::chmod(t.ProgressFile().c_str(), 0644), 0);
                                   EXPECT_TRUE(t.Save());
                                   return t.NewestBackupsProgress();
                               }},
                    SecretCase{"a progress put back from a backup that was 0644",
                               [](SaveGameSecret& t) {
                                   EXPECT_TRUE(t.Save());
                                   EXPECT_EQ(::chmod(t.NewestBackupsProgress().c_str(), 0644), 0);
                                   EXPECT_TRUE(t.Restore());
                                   return t.ProgressFile();
                               }}),
    TovuTest::CaseName());
