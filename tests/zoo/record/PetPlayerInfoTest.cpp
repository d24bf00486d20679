// The player record and its progress file: every member through the file and back, each block
// of a cut file failing with its message while what came before stays, the counters, and the
// summary of a profile.
#include "support/CaseName.h"
#include "support/EngineTesting.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/files/SaveDir.h"
#include "zoo/record/PetPlayerInfo.h"
#include "runtime/Engine.h"
#include "zoo/record/ActivatedTypes.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Tovu;

namespace
{

// A file that cannot be opened reads as an empty string rather than an error, which is why some
// tests first assert that the text is not empty.
std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(TOVU_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Besides the record's own members, the save writes the activated type names from their
// program-wide set, so the text depends on what was last put or loaded there.
std::string SaveToText(PetPlayerInfo* record)
{
    File file(true, File::IMPL_MEM);
    EXPECT_TRUE(file.OpenWrite("ann-prog.txt", PetPlayerInfo::PROGRESS_FILE_VERSION, {.useRoot = false}));
    EXPECT_TRUE(record->Save(&file));
    EXPECT_TRUE(file.Close());
    return file.GetMemImpl()->GetBuffer();
}

// What the load answered and wrote to the console.
bool LoadFromText(PetPlayerInfo* record, const std::string& text, std::string* console)
{
    File file(true, File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(text);
    testing::internal::CaptureStdout();
    // Load runs only if the opening succeeded, and the messages of both steps land in the same
    // capture.
    const bool loaded = file.OpenRead("ann-prog.txt", {.useRoot = false}) && record->Load(&file);
    *console = testing::internal::GetCapturedStdout();
    return loaded;
}

// The first n lines of the text.
std::string Lines(const std::string& text, int n)
{
    std::istringstream in(text);
    std::string kept;
    std::string line;
    // Every kept line gets its newline back, so a cut falls between lines and never inside one.
    // Asking for more lines than there are gives the whole text.
    for (int i = 0; i < n && std::getline(in, line); ++i) {
        kept += line + "\n";
    }
    return kept;
}

// Lines count from 1, as in an editor. A number past the end changes nothing.
std::string ReplaceLine(const std::string& text, int number, const std::string& with)
{
    std::istringstream in(text);
    std::string result;
    std::string line;
    for (int i = 1; std::getline(in, line); ++i) {
        result += (i == number ? with : line) + "\n";
    }
    return result;
}

// Compares what belongs to the record and goes through the file. Pending hearts, the online key
// and the program-wide activated types are left out, so tests that care about them check them on
// their own.
void ExpectSameProgress(PetPlayerInfo& a, PetPlayerInfo& b)
{
    EXPECT_EQ(a.GetId(), b.GetId());
    EXPECT_EQ(a.GetFirstFlag(), b.GetFirstFlag());
    EXPECT_EQ(a.GetSecondFlag(), b.GetSecondFlag());
    EXPECT_EQ(a.GetHearts(), b.GetHearts());
    EXPECT_EQ(a.GetPlayTime(), b.GetPlayTime());
    EXPECT_EQ(a.GetOnlineId(), b.GetOnlineId());
    EXPECT_EQ(a.GetTaskHistory(), b.GetTaskHistory());
    for (int i = 0; i < PetPlayerInfo::NUM_TUTORIAL_FLAGS; ++i) {
        EXPECT_EQ(a.GetTutorialFlag(i), b.GetTutorialFlag(i)) << "flag " << i;
    }
    EXPECT_EQ(a.GetPictureInfo()->GetUploadedId(), b.GetPictureInfo()->GetUploadedId());
    EXPECT_EQ(a.GetPictureInfo()->GetFileNames(), b.GetPictureInfo()->GetFileNames());
    for (int i = 0; i < NUM_STATISTICS; ++i) {
        EXPECT_EQ(a.GetStat(static_cast<Statistic>(i)), b.GetStat(static_cast<Statistic>(i))) << "stat " << i;
    }
}

class PetPlayerInfoTest : public TovuTest::EngineTest
{
protected:
    void SetUp() override
    {
        // The activated types do not belong to any record, so names left by an earlier test would
        // otherwise turn up in this one's saved text.
        EngineTest::SetUp();
        ClearActivatedTypes();
    }

    // Every member of the golden file "full-progress.txt" but its last counter, which is no
    // statistic: the file carries it through (GoldenWithoutItsLastCounter).
    void Fill(PetPlayerInfo* record)
    {
        record->AddHearts(120);
        // 0.03125 is a power of two, so three updates add up to exactly 0.09375 and the play time
        // can be compared without a tolerance.
        Engine::Instance()->SetTime(0.03125);
        for (int i = 0; i < 3; ++i) {
            record->Update();
        }
        record->SetOnlineId(42);
        record->GetTaskHistory().AddEntry({1700000000, 5001});
        // A setter of -1 is a value the file may hold; the range test below shows -7 being
        // refused.
        record->GetTaskHistory().AddEntry({1700000100, -1});
        record->GetTaskHistory().AddEntry({1700000200, 5003});
        for (const char* type : {"rock", "egg", "fence"}) {
            SetTypeActivated(type);
        }
        for (const int flag : {0, 3, 99}) {
            record->SetTutorialFlag(flag);
        }
        record->GetPictureInfo()->SetUploadedId(5);
        record->GetPictureInfo()->AddPicture("/save/ann-img-0.png");
        record->GetPictureInfo()->AddPicture("/save/ann-img-1.png");
        // Counter k is raised k + 1 times, so no two hold the same value and a swapped or shifted
        // pair would show. Index 3, for example, ends at 4.
        for (int stat = 0; stat < NUM_STATISTICS; ++stat) {
            for (int n = 0; n <= stat; ++n) {
                record->IncStat(static_cast<Statistic>(stat));
            }
        }
    }
    // Line 225 holds the golden file's counter 99.
    static std::string GoldenWithoutItsLastCounter() { return ReplaceLine(ReadFixture("full-progress.txt"), 225, "0"); }

    // A progress file "<name>-prog.txt" in the save folder: the golden file with this play time.
    void WriteProgress(const std::string& name, const std::string& playTime)
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test loads it.
        std::ofstream(GetSaveDir() + name + "-prog.txt") << ReplaceLine(ReadFixture("full-progress.txt"), 8, playTime);
    }
};

TEST_F(PetPlayerInfoTest, EveryMemberSavesAsTheGoldenFileAndLoadsBackEqual)
{
    PetPlayerInfo record(0, "ann");
    Fill(&record);
    const std::string golden = GoldenWithoutItsLastCounter();
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(SaveToText(&record), golden);

    // Copied before the clear, because the load has to rebuild the program-wide set from the file
    // alone.
    const std::set<std::string> types = GetActivatedTypes();
    ClearActivatedTypes();
    // Starts with another id and both flags set, so they can only equal the saved record's if the
    // load overwrote them.
    PetPlayerInfo loaded(3, "ann", {.first = true, .second = true});
    std::string console;
    ASSERT_TRUE(LoadFromText(&loaded, golden, &console)) << console;
    EXPECT_EQ(console, "");
    ExpectSameProgress(loaded, record);
    EXPECT_EQ(GetActivatedTypes(), types);
    // Pending hearts have no line of their own in the file, so a loaded record starts with none.
    EXPECT_EQ(loaded.GetPendingHearts(), 0);
}

// The online key comes last, so that a file saved before there were keys (the golden file)
// loads as it did, without one; a key that is not one fails the load.
TEST_F(PetPlayerInfoTest, TheOnlineKeyIsKeptAfterEverythingElseAndAnOlderFileLoadsWithoutIt)
{
    const std::string golden = ReadFixture("full-progress.txt");
    ASSERT_FALSE(golden.empty());
    const std::string key = "0123456789abcdef0123456789abcdef";
    struct Case
    {
        const char* what;
        std::string text;
        bool loads;
        std::string key;
    };
    // A key is 32 characters, digits and small letters a to f; 31 of them or capitals are refused.
    // Without a key the save writes no heading for it either, since the first case must come back
    // byte for byte.
    const Case cases[] = {
        {"a file from before keys", golden, true, ""},
        {"a key after the statistics", golden + "// Online key\n" + key + "\n", true, key},
        {"a key cut short", golden + "// Online key\n" + key.substr(0, 31) + "\n", false, ""},
        {"capital letters", golden + "// Online key\n0123456789ABCDEF0123456789ABCDEF\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PetPlayerInfo loaded(0, "ann");
        std::string console;
        EXPECT_EQ(LoadFromText(&loaded, c.text, &console), c.loads) << console;
        if (c.loads) {
            EXPECT_EQ(loaded.GetOnlineKey(), c.key);
            // Saved as it was read.
            EXPECT_EQ(SaveToText(&loaded), c.text);
        }
    }
}

// Only whether the number was zero is kept, not the number itself, so a 7 comes back out as 1.
TEST_F(PetPlayerInfoTest, AnyNonZeroFlagLoadsSetAndSavesAsOne)
{
    const std::string golden = ReadFixture("full-progress.txt");
    // Line 21 is flag 0, so flag 1 is line 22.
    const std::string seven = ReplaceLine(golden, 22, "7");
    PetPlayerInfo record(0, "ann");
    std::string console;
    ASSERT_TRUE(LoadFromText(&record, seven, &console)) << console;
    EXPECT_TRUE(record.GetTutorialFlag(1));
    EXPECT_EQ(SaveToText(&record), ReplaceLine(golden, 22, "1"));
}

// The golden file cut inside one block: the lines kept, the messages in order, and a value read
// before the cut that must stay.
struct CutCase
{
    const char* what;
    int lines;
    // Innermost step first: the block that failed reports, then each caller adds its own line.
    std::vector<std::string> messages;
    // Run on the record after the failed load. It may look at the program-wide activated types as
    // well.
    std::function<void(PetPlayerInfo&)> kept;
};

// Deriving from the fixture gives every case a fresh set-up with no activated types left over from
// the case before.
class ProgressCut : public PetPlayerInfoTest, public testing::WithParamInterface<CutCase>
{
};

TEST_P(ProgressCut, ReportsTheStepAndKeepsWhatCameBefore)
{
    const CutCase& c = GetParam();
    PetPlayerInfo record(0, "ann");
    std::string console;
    EXPECT_FALSE(LoadFromText(&record, Lines(ReadFixture("full-progress.txt"), c.lines), &console));
    std::string::size_type at = 0;
    for (const std::string& message : c.messages) {
        // Each search starts where the last message was found, so a message that appears only
        // before its predecessor does not count.
        at = console.find(message, at);
        ASSERT_NE(at, std::string::npos) << message << " in\n" << console;
    }
    c.kept(record);
}

// The line counts follow the golden file: 7 to 9 hold hearts, play time and online id, 10 to 16
// the task history, 17 to 20 the activated types, 21 to 120 the tutorial flags, 122 to 125 the
// picture information and 126 to 225 the counters. A new line in the format shifts every number
// after it, here and in the ReplaceLine calls of the other tests.
INSTANTIATE_TEST_SUITE_P(
    EachBlock, ProgressCut,
    testing::Values(
        CutCase{"online id missing", 8, {"Unexpected end of file, wanted integer."},
                [](PetPlayerInfo& r) {
                    EXPECT_EQ(r.GetHearts(), 120);
                    EXPECT_EQ(r.GetPlayTime(), 0.09375f);
                    // -1 is what a record holds until an online id is read.
                    EXPECT_EQ(r.GetOnlineId(), -1);
                }},
        CutCase{"inside the task history", 15,
                {"Expected setter ID", "Failed to load task", "Failed to load task history"},
                [](PetPlayerInfo& r) {
                    EXPECT_EQ(r.GetOnlineId(), 42);
                    EXPECT_EQ(r.GetTaskHistory().GetEntries().size(), 2u);
                }},
        CutCase{"inside the activated types", 18,
                {"Expected activated type name", "Failed to load activated types"},
                [](PetPlayerInfo& r) {
                    EXPECT_EQ(r.GetTaskHistory().GetEntries().size(), 3u);
                    EXPECT_EQ(GetActivatedTypes(), (std::set<std::string>{"egg"}));
                }},
        CutCase{"inside the tutorial flags", 50, {"Expected tutorial flag"},
                [](PetPlayerInfo& r) {
                    EXPECT_TRUE(r.GetTutorialFlag(3));
                    EXPECT_FALSE(r.GetTutorialFlag(99));
                }},
        CutCase{"inside the picture names", 124, {"Expected pic filename", "Failed to load pic info"},
                [](PetPlayerInfo& r) {
                    EXPECT_TRUE(r.GetTutorialFlag(99));
                    EXPECT_EQ(r.GetPictureInfo()->GetUploadedId(), 5);
                    EXPECT_EQ(r.GetPictureInfo()->GetNumPictures(), 1);
                }},
        CutCase{"inside the statistics", 127, {"Expected stat value"},
                [](PetPlayerInfo& r) {
                    EXPECT_EQ(r.GetPictureInfo()->GetNumPictures(), 2);
                    EXPECT_EQ(r.GetStat(Statistic::PETS_EATEN), 1);
                    EXPECT_EQ(r.GetStat(Statistic::EGGS_HATCHED), 2);
                    EXPECT_EQ(r.GetStat(Statistic::FRUIT_EATEN), 0);
                }}),
    TovuTest::CaseName());

TEST_F(PetPlayerInfoTest, AHugePictureCountStopsAtTheFirstMissingName)
{
    // Line 123 is the picture count; the two names and the statistics follow it.
    const std::string text = Lines(ReplaceLine(ReadFixture("full-progress.txt"), 123, "2147483647"), 125);
    PetPlayerInfo record(0, "ann");
    std::string console;
    EXPECT_FALSE(LoadFromText(&record, text, &console));
    EXPECT_NE(console.find("Expected pic filename"), std::string::npos) << console;
    EXPECT_EQ(record.GetPictureInfo()->GetNumPictures(), 2);
}

TEST_F(PetPlayerInfoTest, ALoadReplacesWhatAnEarlierGameLeftInTheRecord)
{
    PetPlayerInfo record(0, "ann");
    record.AddPendingHearts(9);
    record.IncStat(Statistic::FENCES_MOVED);
    record.SetTutorialFlag(50);
    record.GetPictureInfo()->AddPicture("/save/ann-img-9.png");
    std::string console;
    ASSERT_TRUE(LoadFromText(&record, ReadFixture("full-progress.txt"), &console)) << console;
    // Loading twice shows that lists are replaced and not appended to: appending would leave four
    // pictures here. In the same way the fence counter must be 4, not the 1 from before with 4
    // added.
    ASSERT_TRUE(LoadFromText(&record, ReadFixture("full-progress.txt"), &console)) << console;
    EXPECT_EQ(record.GetPendingHearts(), 0);
    EXPECT_EQ(record.GetStat(Statistic::FENCES_MOVED), 4);
    EXPECT_FALSE(record.GetTutorialFlag(50));
    EXPECT_EQ(record.GetPictureInfo()->GetFileNames(),
              (std::vector<std::string>{"/save/ann-img-0.png", "/save/ann-img-1.png"}));
}

TEST_F(PetPlayerInfoTest, APlayTimeThatCannotHaveBeenPlayedLoadsAsZero)
{
    // A negative time of whatever size is put right to zero and the load goes on, unlike an
    // endless or a huge positive time, which fails it in ANumberOutOfItsRangeFailsTheLoad.
    for (const char* time : {"-5.000000", "-inf", "-1e300"}) {
        PetPlayerInfo record(0, "ann");
        std::string console;
        ASSERT_TRUE(LoadFromText(&record, ReplaceLine(ReadFixture("full-progress.txt"), 8, time), &console))
            << time << "\n" << console;
        EXPECT_EQ(record.GetPlayTime(), 0.0f) << time;
    }
}

TEST_F(PetPlayerInfoTest, LoadProgressIsSilentWithoutAFileAndReportsABadOne)
{
    // Having no progress file is an ordinary state, so the caller gets false and the console stays
    // quiet.
    PetPlayerInfo none(0, "nobody");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(none.LoadProgress());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    std::ofstream(GetSaveDir() + "cut-prog.txt") << Lines(ReadFixture("full-progress.txt"), 50);
    PetPlayerInfo cut(0, "cut");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(cut.LoadProgress());
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Expected tutorial flag"), std::string::npos) << console;
    // LoadProgress adds this line of its own to the message of the block that failed.
    EXPECT_NE(console.find("Failed to load player info"), std::string::npos) << console;

    WriteProgress("whole", "1.000000");
    PetPlayerInfo whole(0, "whole");
    EXPECT_TRUE(whole.LoadProgress());
    EXPECT_EQ(whole.GetHearts(), 120);
}

TEST_F(PetPlayerInfoTest, ANameThatCouldLeaveTheSaveFolderOpensNothing)
{
    // The file is really there, at the path the name would lead to, so the load can only fail
    // because the name is refused and not because nothing was found.
    std::ofstream(GetSaveDir() + "../outside-prog.txt") << ReadFixture("full-progress.txt");
    PetPlayerInfo record(0, "../outside");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(record.LoadProgress());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("not a valid name"), std::string::npos);
    EXPECT_EQ(record.GetHearts(), 0);
    // This file lies outside the save folder, so the test has to remove it itself.
    std::remove((GetSaveDir() + "../outside-prog.txt").c_str());
}

TEST(TakePendingHearts, GivesAtMostTheMaximumAndAllOfANegativeOrSmallerAmount)
{
    struct Case
    {
        int pending, max, given, left;
    };
    // What is given is the smaller of the pending amount and the maximum, and the rest stays: 3
    // with a maximum of 1 gives 1 and leaves 2, while -25 is below the maximum and goes out whole,
    // leaving 0. A loss is therefore never spread over several calls.
    for (const Case c : {Case{3, 1, 1, 2}, Case{-25, 1, -25, 0}, Case{0, 1, 0, 0}, Case{1, 1, 1, 0},
                         Case{5, 10, 5, 0}}) {
        PetPlayerInfo record(0, "ann");
        record.AddPendingHearts(c.pending);
        EXPECT_EQ(record.TakePendingHearts(c.max), c.given) << c.pending << " " << c.max;
        EXPECT_EQ(record.GetPendingHearts(), c.left) << c.pending << " " << c.max;
    }
}

TEST_F(PetPlayerInfoTest, CountersSaturateAndPendingHeartsAreSavedAsOwned)
{
    PetPlayerInfo record(0, "ann");
    // The total stays between 0 and MAX_HEARTS. Adding to a full record changes nothing, and
    // taking INT_MIN twice stops at 0 without wrapping round.
    record.AddHearts(INT_MAX);
    record.AddHearts(1);
    EXPECT_EQ(record.GetHearts(), PetPlayerInfo::MAX_HEARTS);
    record.AddHearts(INT_MIN);
    record.AddHearts(INT_MIN);
    EXPECT_EQ(record.GetHearts(), 0);
    // Pending hearts may go below zero, unlike the owned ones, and stop at the ends of int
    // instead.
    record.AddPendingHearts(INT_MIN);
    record.AddPendingHearts(-1);
    EXPECT_EQ(record.GetPendingHearts(), INT_MIN);

    PetPlayerInfo owner(0, "ann");
    owner.AddHearts(10);
    owner.AddPendingHearts(7);
    EXPECT_EQ(Lines(SaveToText(&owner), 7), "// File version\n1\n\n0\n0\n0\n17\n");
    // The owned hearts are now at their maximum with 7 still pending. The sum has to be capped
    // when it is written, because the load refuses anything above 999999999.
    owner.AddHearts(INT_MAX);
    const std::string most = SaveToText(&owner);
    EXPECT_EQ(Lines(most, 7), "// File version\n1\n\n0\n0\n0\n" + std::to_string(PetPlayerInfo::MAX_HEARTS) + "\n");
    // What a save writes, the next load takes.
    PetPlayerInfo reloaded(0, "ann");
    std::string reloadConsole;
    EXPECT_TRUE(LoadFromText(&reloaded, most, &reloadConsole)) << reloadConsole;

    std::string console;
    // Line 131 holds the rocks moved.
    ASSERT_TRUE(LoadFromText(&record, ReplaceLine(ReadFixture("full-progress.txt"), 131, std::to_string(INT_MAX)), &console)) << console;
    // One more would overflow the int, so a full counter stays as it is.
    record.IncStat(Statistic::ROCKS_MOVED);
    EXPECT_EQ(record.GetStat(Statistic::ROCKS_MOVED), INT_MAX);
}

// A number the game cannot hold or use is damage, not a value: the load fails with the number
// named, as for a cut file, and the game start keeps the file aside.
TEST_F(PetPlayerInfoTest, ANumberOutOfItsRangeFailsTheLoad)
{
    struct Case
    {
        const char* what;
        int line;
        const char* text;
        const char* message;
    };
    // The lowest value allowed differs by line: hearts and the counts start at 0, while an online
    // id or a setter of -1 still loads, which is why those cases use -2 and -7. The counts have
    // only the top of int as their upper bound.
    const Case cases[] = {
        {"hearts past the most", 7, "2147483647", "Number 2147483647 is out of range, 0 to 999999999."},
        {"hearts below none", 7, "-1", "Number -1 is out of range"},
        {"endless play time", 8, "inf", "Play time out of range"},
        {"a play time of ages", 8, "1e30", "Play time out of range"},
        {"an online id below none", 9, "-2", "Number -2 is out of range"},
        {"a task before the clock", 11, "-1", "Number -1 is out of range"},
        {"a setter below none", 12, "-7", "Number -7 is out of range"},
        {"an uploaded picture below none", 122, "-3", "Number -3 is out of range"},
        {"a negative statistic", 225, "-1", "Number -1 is out of range"},
        {"a task history below none", 10, "-1", "Number -1 is out of range, 0 to 2147483647."},
        {"activated types below none", 17, "-3", "Number -3 is out of range, 0 to 2147483647."},
        {"pictures below none", 123, "-2147483648", "Number -2147483648 is out of range, 0 to 2147483647."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PetPlayerInfo record(0, "ann");
        std::string console;
        EXPECT_FALSE(LoadFromText(&record, ReplaceLine(ReadFixture("full-progress.txt"), c.line, c.text), &console));
        EXPECT_NE(console.find(c.message), std::string::npos) << console;
    }
}

TEST(PetPlayerInfoIndices, OutsideTheHundredReadNothingAndWriteNothing)
{
    PetPlayerInfo record(0, "ann");
    // A statistic made from a number that names none, as a damaged value would be.
    for (const int i : {-1, NUM_STATISTICS, 99, 100, INT_MIN, INT_MAX}) {
        // Counters from NUM_STATISTICS to 99 have a line in the file but name no statistic, so
        // they are refused in the same way as indices outside the hundred.
        record.IncStat(static_cast<Statistic>(i));
        EXPECT_EQ(record.GetStat(static_cast<Statistic>(i)), 0) << i;
    }
    for (const int i : {-1, 100, INT_MIN, INT_MAX}) {
        record.SetTutorialFlag(i);
        EXPECT_FALSE(record.GetTutorialFlag(i)) << i;
    }
    // Every valid index is looked at as well, since a bad index that was wrapped or clamped would
    // have left its mark on one of these.
    for (int i = 0; i < PetPlayerInfo::NUM_TUTORIAL_FLAGS; ++i) {
        EXPECT_FALSE(record.GetTutorialFlag(i)) << i;
    }
    for (int i = 0; i < NUM_STATISTICS; ++i) {
        EXPECT_EQ(record.GetStat(static_cast<Statistic>(i)), 0) << i;
    }
    // Nor did any reach the file.
    PetPlayerInfo untouched(0, "ann");
    // The saved text also covers the counters that GetStat does not give out, such as 99. Both
    // records save the same activated types, so any difference would come from the calls above.
    EXPECT_EQ(SaveToText(&record), SaveToText(&untouched));
}

TEST_F(PetPlayerInfoTest, FileNamesAreTheSaveFolderTheNameAndTheirSuffix)
{
    // The name goes into the path as it is, its space included, and the picture number is written
    // without padding.
    const PetPlayerInfo record(0, "Ann B");
    EXPECT_EQ(record.GetLevelFileName(), GetSaveDir() + "Ann B.tovu2");
    EXPECT_EQ(record.GetProgressFileName(), GetSaveDir() + "Ann B-prog.txt");
    EXPECT_EQ(record.GetPictureFileName(12), GetSaveDir() + "Ann B-img-12.png");
}

} // namespace
