// The earlier saves kept of a player's zoo and progress, in a save folder of the test's own and
// on a clock of its own: what a save keeps, which backups the pruning leaves over days of saves,
// a restore that keeps the pair it replaces, and backups found damaged or half-made.
#include "zoo/record/SaveBackups.h"

#include "core/base/Timestamp.h"
#include "core/files/SaveDir.h"
#include "support/ProcessSaveFolder.h"
#include "support/ScopedClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;
namespace fs = std::filesystem;

namespace
{

// Noon of a day in 2026, and the test's clock.
constexpr int64_t kDay = 86400;
// 20622 whole days of 86400 seconds and another 43200, so noon in UTC. The minutes that tests add
// or take away stay well clear of midnight.
constexpr int64_t kNoon = 1781784000;
// Tests move this by hand, so saves lie seconds or days apart without any waiting. SetUp puts it
// back to noon.
int64_t g_now = kNoon;
Timestamp TestNow() { return Timestamp(g_now); }

const std::string kPlayer = "Bun";

// A missing file reads as an empty string, so comparing with a text also shows that the file
// exists.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SaveBackupsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string folder = ProcessSaveFolder().Path().string() + "/";
        // Everything in the folder is deleted next, so the test stops here unless the save folder
        // is the one made for this process.
        ASSERT_EQ(GetSaveDir(), folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            fs::remove_all(entry.path());
        }
        g_now = kNoon;
        m_zoo = GetSaveDir() + kPlayer + ".tovu2";
        m_progress = GetSaveDir() + kPlayer + ".txt";
    }

    // The pair in place written as a save writes it: new files renamed over the old.
    void Save(const std::string& zoo, const std::string& progress) const
    {
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete before they are renamed. A rename puts a new file in place and does not write
        // into the old one.
        std::ofstream(m_zoo + ".new", std::ios::binary) << zoo;
        std::ofstream(m_progress + ".new", std::ios::binary) << progress;
        fs::rename(m_zoo + ".new", m_zoo);
        fs::rename(m_progress + ".new", m_progress);
    }

    // The pair in place saved at the time and kept as a save keeps the one it replaces.
    bool SaveAndKeep(const int64_t at, const std::string& zoo, const float played = 60.0f) const
    {
        // The clock is set before the backup is made, because the backup takes its time from it.
        g_now = at;
        Save(zoo, "progress of " + zoo);
        return KeepBackup(kPlayer, m_zoo, m_progress, played);
    }

    // Backups are told apart by the text of their zoo, so each save in a test needs a text of its
    // own; equal ones would count once, and the order is lost.
    std::set<std::string> ZoosKept() const
    {
        std::set<std::string> zoos;
        for (const SaveBackup& backup : ListBackups(kPlayer)) {
            zoos.insert(ReadAll(backup.GetZoo()));
        }
        return zoos;
    }

    // As a member it is built before SetUp runs and lasts until the fixture is destroyed, so the
    // whole test sees the same clock.
    const ScopedClock m_clock{&TestNow};
    std::string m_zoo;
    std::string m_progress;
};

TEST_F(SaveBackupsTest, ASaveKeepsThePairWithItsTimeAndPlayTime)
{
    ASSERT_TRUE(SaveAndKeep(kNoon, "first zoo", 95.7f));
    const std::vector<SaveBackup> backups = ListBackups(kPlayer);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].player, kPlayer);
    EXPECT_EQ(backups[0].savedAt, kNoon);
    // The fraction is cut off, not rounded: 95.7 gives 95.
    EXPECT_EQ(backups[0].playSeconds, 95);
    EXPECT_EQ(backups[0].folder, GetBackupFolder(kPlayer) + backups[0].name + "/");
    EXPECT_EQ(ReadAll(backups[0].GetZoo()), "first zoo");
    EXPECT_EQ(ReadAll(backups[0].GetProgress()), "progress of first zoo");
    // A later save replaces the pair in place, never the bytes the backup holds.
    Save("second zoo", "second progress");
    EXPECT_EQ(ReadAll(backups[0].GetZoo()), "first zoo");
    EXPECT_EQ(ReadAll(backups[0].GetProgress()), "progress of first zoo");
}

TEST_F(SaveBackupsTest, TheNewestComeFirst)
{
    ASSERT_TRUE(SaveAndKeep(kNoon, "a"));
    ASSERT_TRUE(SaveAndKeep(kNoon + 120, "c"));
    // Made last but with a time between the other two, so the list has to go by the time of the
    // save and not by the order of making.
    ASSERT_TRUE(SaveAndKeep(kNoon + 60, "b"));
    const std::vector<SaveBackup> backups = ListBackups(kPlayer);
    ASSERT_EQ(backups.size(), 3u);
    EXPECT_EQ(ReadAll(backups[0].GetZoo()), "c");
    EXPECT_EQ(ReadAll(backups[1].GetZoo()), "b");
    EXPECT_EQ(ReadAll(backups[2].GetZoo()), "a");
}

TEST_F(SaveBackupsTest, TwoSavesWithinASecondKeepTheLaterPair)
{
    ASSERT_TRUE(SaveAndKeep(kNoon, "earlier", 10.0f));
    // The play times differ, 10 and 12 seconds, yet the same second leaves room for only one
    // ordinary save.
    ASSERT_TRUE(SaveAndKeep(kNoon, "later", 12.0f));
    EXPECT_EQ(ZoosKept(), std::set<std::string>({"later"}));
}

// Saves at times given as a day (0 the last) and minutes past noon, the last save's the clock's
// time at the end; the zoos named by their place in the list.
struct PruneCase
{
    const char* what;
    std::vector<std::pair<int, int>> saves;
    std::set<int> kept;
};

TEST_F(SaveBackupsTest, PruningKeepsTheThreeNewestAndTheFirstOfEachOfTheLastSevenDays)
{
    std::vector<std::pair<int, int>> twelveToday;
    std::vector<std::pair<int, int>> oneADayForTen;
    std::vector<std::pair<int, int>> threeADayForNine;
    for (int i = 0; i < 12; ++i) {
        twelveToday.emplace_back(0, i);
    }
    for (int day = 9; day >= 0; --day) {
        oneADayForTen.emplace_back(day, 0);
        // The ninth day back is left out, which gives nine days of three saves, numbered 0 to 26.
        for (int i = 0; i < 3 && day < 9; ++i) {
            threeADayForNine.emplace_back(day, i);
        }
    }
    // In the ten-day case the saves 3 to 9 fall on the last seven days, today included. In the
    // nine-day case the first saves of those days are 6, 9, 12 and so on up to 24, and the three
    // newest add 25 and 26. After a month's gap only the three newest count, so two old saves stay
    // beside the new one.
    const PruneCase cases[] = {
        {"one save", {{0, 0}}, {0}},
        {"twelve saves in a day", twelveToday, {0, 9, 10, 11}},
        {"one save a day for ten days", oneADayForTen, {3, 4, 5, 6, 7, 8, 9}},
        {"three saves a day for nine days", threeADayForNine, {6, 9, 12, 15, 18, 21, 24, 25, 26}},
        {"saves of a month ago and today", {{30, 0}, {30, 1}, {30, 2}, {30, 3}, {0, 0}}, {2, 3, 4}},
    };
    for (const PruneCase& one : cases) {
        SCOPED_TRACE(one.what);
        fs::remove_all(GetSaveDir() + "backups");
        // Thirty days on, so the oldest saves of the last case land close to kNoon.
        const int64_t last = kNoon + 30 * kDay;
        for (std::size_t i = 0; i < one.saves.size(); ++i) {
            const auto& [day, minute] = one.saves[i];
            // Minute 11 of day 0 is exactly the last moment. Pruning happens as each backup is
            // kept, so what stays is the outcome of all the saves and not of one pass at the end.
            ASSERT_TRUE(SaveAndKeep(last - day * kDay + minute * 60 - 11 * 60, std::to_string(i)));
        }
        std::set<std::string> expected;
        for (const int i : one.kept) {
            expected.insert(std::to_string(i));
        }
        EXPECT_EQ(ZoosKept(), expected);
    }
}

TEST_F(SaveBackupsTest, ARestorePutsTheBackupInPlaceAndKeepsThePairItReplaces)
{
    ASSERT_TRUE(SaveAndKeep(kNoon, "chosen"));
    Save("regretted", "regretted progress");
    g_now = kNoon + 600;
    // The list is a temporary, but it lives until the whole expression is done, so the backup
    // passed from it stays valid throughout the call.
    ASSERT_TRUE(RestoreBackup(kPlayer, ListBackups(kPlayer).front(), m_zoo, m_progress, 300.0f));
    EXPECT_EQ(ReadAll(m_zoo), "chosen");
    EXPECT_EQ(ReadAll(m_progress), "progress of chosen");
    const std::vector<SaveBackup> backups = ListBackups(kPlayer);
    ASSERT_EQ(backups.size(), 2u);
    // The replaced pair is kept under the time of the restore and with the play time passed in, so
    // the restore can itself be undone.
    EXPECT_EQ(ReadAll(backups[0].GetZoo()), "regretted");
    EXPECT_EQ(backups[0].playSeconds, 300);
    EXPECT_EQ(ReadAll(backups[1].GetZoo()), "chosen");
    EXPECT_FALSE(fs::exists(m_zoo + ".new"));
    EXPECT_FALSE(fs::exists(m_progress + ".new"));
}

TEST_F(SaveBackupsTest, ARestoreInTheSecondOfTheBackupKeepsBoth)
{
    ASSERT_TRUE(SaveAndKeep(kNoon, "chosen"));
    Save("regretted", "regretted progress");
    // The clock has not moved. An ordinary save would replace the backup of this second, but here
    // that would destroy the one being restored, so both have to stay.
    ASSERT_TRUE(RestoreBackup(kPlayer, ListBackups(kPlayer).front(), m_zoo, m_progress, 1.0f));
    EXPECT_EQ(ReadAll(m_zoo), "chosen");
    EXPECT_EQ(ZoosKept(), std::set<std::string>({"chosen", "regretted"}));
}

TEST_F(SaveBackupsTest, ARestoreWithNoPairInPlacePutsTheBackupThere)
{
    ASSERT_TRUE(SaveAndKeep(kNoon, "chosen"));
    // With nothing in place there is nothing to keep first, and that does not stop the restore.
    fs::remove(m_zoo);
    fs::remove(m_progress);
    ASSERT_TRUE(RestoreBackup(kPlayer, ListBackups(kPlayer).front(), m_zoo, m_progress, 1.0f));
    EXPECT_EQ(ReadAll(m_zoo), "chosen");
    EXPECT_EQ(ZoosKept(), std::set<std::string>({"chosen"}));
}

// A backup found damaged: what was done to its folder after it was kept.
struct DamageCase
{
    const char* what;
    void (*damage)(const SaveBackup&);
};

TEST_F(SaveBackupsTest, ADamagedBackupIsNotRestoredAndThePairInPlaceStays)
{
    const DamageCase cases[] = {
        {"its progress gone", [](const SaveBackup& b) { fs::remove(b.GetProgress()); }},
        {"its zoo gone", [](const SaveBackup& b) { fs::remove(b.GetZoo()); }},
        {"its zoo a folder",
         [](const SaveBackup& b) {
             fs::remove(b.GetZoo());
             fs::create_directory(b.GetZoo());
         }},
        {"its progress a link to a file outside",
         [](const SaveBackup& b) {
             fs::remove(b.GetProgress());
             fs::create_symlink("/etc/hostname", b.GetProgress());
         }},
        {"its folder gone", [](const SaveBackup& b) { fs::remove_all(b.folder); }},
        {"its folder a link to another backup's",
         [](const SaveBackup& b) {
             const std::string other = GetBackupFolder(b.player) + "elsewhere";
             // The renamed folder still holds both files whole, so it is the link itself that has
             // to be refused, not what it leads to.
             fs::rename(b.folder, other);
             // The slash at the end is cut off, because the link has to be made under the folder's
             // bare name.
             fs::create_directory_symlink(other, b.folder.substr(0, b.folder.size() - 1));
         }},
    };
    for (const DamageCase& one : cases) {
        SCOPED_TRACE(one.what);
        fs::remove_all(GetSaveDir() + "backups");
        ASSERT_TRUE(SaveAndKeep(kNoon, "kept"));
        // A copy taken before the damage, since the list it comes from is gone after this
        // statement.
        const SaveBackup backup = ListBackups(kPlayer).front();
        Save("in place", "progress in place");
        one.damage(backup);
        // A minute later, so the backup that the restore makes gets a time of its own.
        g_now = kNoon + 60;
        // Only the second half of a restore, called directly: it must check the whole backup
        // before it touches either file and leave no .new file behind.
        EXPECT_FALSE(PutBackupInPlace(backup, m_zoo, m_progress));
        EXPECT_EQ(ReadAll(m_zoo), "in place");
        EXPECT_EQ(ReadAll(m_progress), "progress in place");
        EXPECT_FALSE(fs::exists(m_zoo + ".new"));
        EXPECT_FALSE(fs::exists(m_progress + ".new"));
        // Through the restore, the pair in place is kept as well, not lost.
        EXPECT_FALSE(RestoreBackup(kPlayer, backup, m_zoo, m_progress, 1.0f));
        EXPECT_EQ(ReadAll(m_zoo), "in place");
        EXPECT_EQ(ZoosKept().count("in place"), 1u);
    }
}

TEST_F(SaveBackupsTest, WhatIsNoBackupInThePlayersFolderIsPassedOverAndAHalfMadeOneCleared)
{
    ASSERT_TRUE(SaveAndKeep(kNoon, "kept"));
    const std::string folder = GetBackupFolder(kPlayer);
    // A backup's name is two plain decimal numbers joined by one dash. These lack a number, start
    // one with a zero, add a third, use a letter or go beyond 64 bits.
    const char* const strays[] = {"notes", "12-", "-12", "012-5", "12-05", "12-5-7", "a-5", "99999999999999999999-1"};
    for (const char* stray : strays) {
        fs::create_directory(folder + stray);
    }
    // The name has the right form here, so it is being a file that rules it out.
    std::ofstream(folder + "1781784999-5") << "a file where a backup's folder would be";
    fs::create_directories(folder + "1781785000-1.tmp");
    std::ofstream(folder + "1781785000-1.tmp/zoo.tovu2") << "half made";
    const std::vector<SaveBackup> backups = ListBackups(kPlayer);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadAll(backups[0].GetZoo()), "kept");
    // Listing the backups is what clears the half-made folder; the strays are not the game's own
    // and are left alone.
    EXPECT_FALSE(fs::exists(folder + "1781785000-1.tmp"));
    for (const char* stray : strays) {
        EXPECT_TRUE(fs::exists(folder + stray)) << stray;
    }
}

TEST_F(SaveBackupsTest, ABackupsFolderThatIsALinkIsNeitherWrittenNorRead)
{
    const TempDir outside;
    fs::create_directory_symlink(outside.Path(), GetSaveDir() + "backups");
    EXPECT_TRUE(IsBackupsFolderRefused());
    // False is the answer of the backup only. SaveAndKeep has already written the pair in place by
    // then.
    EXPECT_FALSE(SaveAndKeep(kNoon, "kept"));
    EXPECT_TRUE(fs::is_empty(outside.Path()));
    EXPECT_TRUE(ListBackups(kPlayer).empty());
    // A save goes on without its backup: the pair in place is the saved one.
    EXPECT_EQ(ReadAll(m_zoo), "kept");
}

TEST_F(SaveBackupsTest, BackupsMoveWithARenameButNeverOverAnothersBackups)
{
    ASSERT_TRUE(SaveAndKeep(kNoon, "bun's"));
    EXPECT_TRUE(MoveBackups(kPlayer, "Hop"));
    EXPECT_TRUE(ListBackups(kPlayer).empty());
    ASSERT_EQ(ListBackups("Hop").size(), 1u);
    EXPECT_EQ(ReadAll(ListBackups("Hop").front().GetZoo()), "bun's");
    // A player with no backups moves none, and that is no failure.
    EXPECT_TRUE(MoveBackups("Nobody", "Somebody"));
    ASSERT_TRUE(SaveAndKeep(kNoon + 60, "bun's again"));
    // Hop already has backups, so the move is refused as a whole and both players keep exactly
    // what they had.
    EXPECT_FALSE(MoveBackups(kPlayer, "Hop"));
    EXPECT_EQ(ReadAll(ListBackups("Hop").front().GetZoo()), "bun's");
    EXPECT_EQ(ReadAll(ListBackups(kPlayer).front().GetZoo()), "bun's again");
}

} // namespace
