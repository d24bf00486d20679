#include "runtime/PlayerNames.h"

#include "core/files/SaveDir.h"
#include "runtime/Engine.h"

#include "support/FileSizeLimit.h"
#include "support/ProcessSaveFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <set>
#include <vector>

using namespace Tovu;
using TovuTest::ProcessSaveFolder;

namespace
{

const std::string kHeader = "// File version\n11\n\n";

// Writes down what the list asks of the game, and keeps its files as the game's hook would:
// a rename moves them, a delete moves them aside until RemoveDeleted or RestoreDeleted.
class RecordingHook : public GameSpecificEditDelete
{
public:
    std::vector<std::string> calls;
    void OnRename(const std::string& oldName, const std::string& newName) override
    {
        calls.push_back("rename " + oldName + " " + newName);
        if (withFiles.erase(oldName) > 0) {
            withFiles.insert(newName);
        }
    }
    void OnDelete(const std::string& name) override
    {
        calls.push_back("delete " + name);
        if (withFiles.erase(name) > 0) {
            aside.insert(name);
        }
    }
    void RemoveDeleted() override
    {
        ++removals;
        recordAtRemoval = recordAtRemoval || std::filesystem::exists(ProcessSaveFolder().Path() / "playernames-change.cfg");
        aside.clear();
    }
    void RestoreDeleted() override
    {
        ++restores;
        withFiles.insert(aside.begin(), aside.end());
        aside.clear();
    }
    bool HasFiles(const std::string& name) override { return withFiles.count(name) > 0 || aside.count(name) > 0; }
    std::vector<std::string> FindProfiles() override { return {found.begin(), found.end()}; }
    // The profiles whose files the save folder holds.
    std::set<std::string> withFiles{"ann", "bob", "cat", "cid"};
    // Those a delete moved aside.
    std::set<std::string> aside;
    // Those the folder offers as found whatever the list says.
    std::set<std::string> found;
    int removals = 0;
    int restores = 0;
    // Whether a change record was still there when what was aside went.
    bool recordAtRemoval = false;
};

class PlayerNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Named first: the folder must be set before the save folder is looked up, whatever order
        // a compiler evaluates the two sides in.
        const std::string folder = ProcessSaveFolder().Path().string() + "/";
        ASSERT_EQ(GetSaveDir(), folder);
        for (const auto& entry : std::filesystem::directory_iterator(ProcessSaveFolder().Path())) {
            std::filesystem::remove_all(entry.path());
        }
        names = PlayerNames::Instance();
        names->Load();
        hook = new RecordingHook;
        names->SetEditDeleteHook(hook.GetPtr());
    }
    void TearDown() override { names->SetEditDeleteHook(nullptr); }

    void WriteFile(const std::string& body) const { ProcessSaveFolder().Write("playernames.cfg", kHeader + body); }
    std::string File() const { return ProcessSaveFolder().Read("playernames.cfg"); }
    // Loads, capturing the console.
    std::string LoadCaptured()
    {
        testing::internal::CaptureStdout();
        names->Load();
        return testing::internal::GetCapturedStdout();
    }
    std::vector<std::string> List() const
    {
        std::vector<std::string> list;
        for (int i = 0; i < names->GetNumNames(); ++i) {
            list.push_back(names->GetName(i));
        }
        return list;
    }

    PlayerNames* names = nullptr;
    RCPtr<RecordingHook> hook;
};

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace

TEST(PlayerNameValidator, KeepsToLettersDigitsAndInnerBlanks)
{
    struct Case
    {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"bob", true},          {"Bob 2", true},     {"bob  smith", true},
        {std::string(32, 'x'), true},                {std::string(33, 'x'), false},
        {"", false},            {" ", false},        {" bob", false},
        {"bob ", false},        {"a/b", false},      {"a\\b", false},
        {"..", false},          {".x", false},       {"tab\tx", false},
        {"x\n", false},         {"\xc3\xa9", false}, {"//x", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidPlayerName(c.name), c.valid) << '"' << c.name << '"';
    }
}

TEST_F(PlayerNamesTest, SaveThenLoadGivesTheSameListAndTheFileLines)
{
    names->AddName("ann");
    names->AddName("Bob 2");
    ASSERT_TRUE(names->Save());
    EXPECT_EQ(File(), kHeader + "2\nann\nBob 2\n" + std::to_string(MadeNameMark("ann")) + "\n" +
                          std::to_string(MadeNameMark("Bob 2")) + "\n");
    names->AddName("lost");
    names->Load();
    EXPECT_EQ(List(), (std::vector<std::string>{"ann", "Bob 2"}));
}

TEST_F(PlayerNamesTest, LoadKeepsEachNamesStoredValue)
{
    WriteFile("2\nann\nbob\n7\n-3\n");
    names->Load();
    ASSERT_TRUE(names->Save());
    EXPECT_EQ(File(), kHeader + "2\nann\nbob\n7\n-3\n");
}

TEST_F(PlayerNamesTest, NoFileOrNoCountGivesAnEmptyList)
{
    for (const std::string& body : {std::string("none"), std::string("")}) {
        names->AddName("old");
        if (body == "none") {
            std::filesystem::remove(ProcessSaveFolder().Path() / "playernames.cfg");
        } else {
            WriteFile(body);
        }
        LoadCaptured();
        EXPECT_EQ(names->GetNumNames(), 0) << body;
    }
}

TEST_F(PlayerNamesTest, FileEndingAfterTheSecondOfThreeNamesReportsOnce)
{
    WriteFile("3\nann\nbob\n");
    const std::string output = LoadCaptured();
    EXPECT_EQ(List(), (std::vector<std::string>{"ann", "bob"}));
    EXPECT_EQ(CountOf(output, "Unexpected end of file, wanted integer."), 1) << output;
    ASSERT_TRUE(names->Save());
    EXPECT_EQ(File(), kHeader + "2\nann\nbob\n-1\n-1\n");
}

TEST_F(PlayerNamesTest, HugeCountInAShortFileStopsAtTheFirstMissingName)
{
    WriteFile("2147483647\nann\nbob\n");
    const std::string output = LoadCaptured();
    EXPECT_EQ(List(), (std::vector<std::string>{"ann", "bob"}));
    EXPECT_EQ(CountOf(output, "Unexpected end of file"), 1) << output;
}

TEST_F(PlayerNamesTest, InvalidEntriesAreSkippedWithTheirValues)
{
    WriteFile("5\nann\n../x\nbob \\ c\n.hidden\ncat\n1\n2\n3\n4\n5\n");
    const std::string output = LoadCaptured();
    EXPECT_EQ(List(), (std::vector<std::string>{"ann", "cat"}));
    EXPECT_EQ(CountOf(output, "skipped the player name"), 3) << output;
    EXPECT_NE(output.find("\"../x\" (value 2)"), std::string::npos) << output;
    ASSERT_TRUE(names->Save());
    EXPECT_EQ(File(), kHeader + "2\nann\ncat\n1\n5\n");
}

TEST_F(PlayerNamesTest, RenameOfAnUnknownNameLeavesTheFileAlone)
{
    const std::string bytes = kHeader + "1\nann\n8\n// kept as it is\n";
    ProcessSaveFolder().Write("playernames.cfg", bytes);
    names->Load();
    EXPECT_TRUE(names->RenameName("bob", "cat"));
    EXPECT_TRUE(names->RemoveName("bob"));
    EXPECT_EQ(File(), bytes);
    EXPECT_TRUE(hook->calls.empty());
}

TEST_F(PlayerNamesTest, RenameResetsTheValueOfTheFirstEntryOnly)
{
    WriteFile("3\nann\nbob\nann\n1\n2\n3\n");
    names->Load();
    ASSERT_TRUE(names->RenameName("ann", "dee"));
    EXPECT_EQ(File(), kHeader + "3\ndee\nbob\nann\n-1\n2\n3\n");
    EXPECT_EQ(hook->calls, (std::vector<std::string>{"rename ann dee"}));
}

TEST_F(PlayerNamesTest, RemoveDropsEveryCopyAndCallsTheHookOnce)
{
    WriteFile("3\nann\nbob\nann\n1\n2\n3\n");
    names->Load();
    ASSERT_TRUE(names->RemoveName("ann"));
    EXPECT_EQ(List(), (std::vector<std::string>{"bob"}));
    EXPECT_EQ(File(), kHeader + "1\nbob\n2\n");
    EXPECT_EQ(hook->calls, (std::vector<std::string>{"delete ann"}));
}

TEST_F(PlayerNamesTest, FailingSaveKeepsTheOldFileAndCallsNoHook)
{
    const std::string old = kHeader + "2\nann\nbob\n1\n2\n";
    struct Case
    {
        const char* how;
        bool (*change)(PlayerNames*);
    };
    const Case cases[] = {
        {"save", [](PlayerNames* n) { n->AddName("cat"); return n->Save(); }},
        {"rename", [](PlayerNames* n) { return n->RenameName("ann", "cat"); }},
        {"remove", [](PlayerNames* n) { return n->RemoveName("bob"); }},
    };
    for (const Case& c : cases) {
        // The temporary file cannot be made: a folder stands in its place.
        ProcessSaveFolder().Write("playernames.cfg", old);
        std::filesystem::create_directory(ProcessSaveFolder().Path() / "playernames.cfg.tmp");
        names->Load();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(c.change(names)) << c.how;
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find("Failed to open playernames.cfg for writing."), std::string::npos) << output;
        EXPECT_EQ(File(), old) << c.how;
        std::filesystem::remove(ProcessSaveFolder().Path() / "playernames.cfg.tmp");

        // The file cannot grow past its header, as on a full disk.
        names->Load();
        {
            const TovuTest::FileSizeLimit limit(8);
            testing::internal::CaptureStdout();
            EXPECT_FALSE(c.change(names)) << c.how;
            testing::internal::GetCapturedStdout();
        }
        EXPECT_EQ(File(), old) << c.how;
        EXPECT_FALSE(std::filesystem::exists(ProcessSaveFolder().Path() / "playernames.cfg.tmp"));
    }
    EXPECT_TRUE(hook->calls.empty());
}

// What a rename or a delete writes down before it starts, as a kill leaves it: the next load
// makes the change to its end; a record that does not read as one is dropped, changing nothing.
TEST_F(PlayerNamesTest, LoadFinishesAChangeThatWasCutShort)
{
    struct Case
    {
        const char* what;
        std::string record;
        std::vector<std::string> listed;
        std::vector<std::string> calls;
    };
    const auto signed_ = [](const std::string& kind, const std::string& name, const std::string& newName) {
        return kind + "\n" + name + "\n" + (newName.empty() ? "" : newName + "\n") +
               ChangeRecordChecksum(kind, name, newName) + "\n";
    };
    const std::string rename = signed_("rename", "ann", "bea");
    const std::string deleteAnn = signed_("delete", "ann", "");
    const Case cases[] = {
        {"a rename", rename, {"bea", "bob"}, {"rename ann bea"}},
        {"a delete", deleteAnn, {"bob"}, {"delete ann"}},
        {"a rename whose list was saved", signed_("rename", "cid", "ann"), {"ann", "bob"}, {"rename cid ann"}},
        {"a name that cannot name a file", signed_("rename", "ann", "../x"), {"ann", "bob"}, {}},
        {"an unknown change", signed_("move", "ann", "bea"), {"ann", "bob"}, {}},
        {"a cut record", "rename\nann\n", {"ann", "bob"}, {}},
        // One flipped bit must not delete another profile: "ann" read as "bnn" does not verify.
        {"a flipped bit", "delete\nbnn\n" + ChangeRecordChecksum("delete", "ann", "") + "\n", {"ann", "bob"}, {}},
        {"a flipped bit in the checksum", deleteAnn.substr(0, deleteAnn.size() - 2) + "x\n", {"ann", "bob"}, {}},
        {"a record without its checksum", "delete\nann\n", {"ann", "bob"}, {}},
        {"a line after the checksum", deleteAnn + "bob\n", {"ann", "bob"}, {}},
        {"a profile with no file under either name", signed_("rename", "dan", "zed"), {"ann", "bob"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("2\nann\nbob\n1\n2\n");
        ProcessSaveFolder().Write("playernames-change.cfg", std::string("// File version\n2\n") + c.record);
        hook->calls.clear();
        // As before each change: the case before may have moved the files.
        hook->withFiles = {"ann", "bob", "cat", "cid"};
        LoadCaptured();
        EXPECT_EQ(List(), c.listed);
        EXPECT_EQ(hook->calls, c.calls);
        EXPECT_FALSE(std::filesystem::exists(ProcessSaveFolder().Path() / "playernames-change.cfg"));
        names->Load();
        EXPECT_EQ(List(), c.listed) << "the file holds it";
    }
}

// A kill during a rename or a delete may leave either file's temporary copy; the next load
// clears them. A FIFO in place of either file must not hang the load: it is told and left.
TEST_F(PlayerNamesTest, LoadClearsStrayTemporaryFilesAndLeavesWhatIsNoFile)
{
    WriteFile("1\nann\n-1\n");
    ProcessSaveFolder().Write("playernames.cfg.tmp", "// File version\n11\n\n1\nbea\n-1\n");
    ProcessSaveFolder().Write("playernames-change.cfg.tmp", "// File version\n1\ndelete\nann\n");
    LoadCaptured();
    EXPECT_EQ(List(), std::vector<std::string>{"ann"});
    EXPECT_FALSE(std::filesystem::exists(ProcessSaveFolder().Path() / "playernames.cfg.tmp"));
    EXPECT_FALSE(std::filesystem::exists(ProcessSaveFolder().Path() / "playernames-change.cfg.tmp"));

    for (const char* name : {"playernames-change.cfg", "playernames.cfg"}) {
        SCOPED_TRACE(name);
        const std::string path = ProcessSaveFolder().File(name);
        std::filesystem::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        hook->calls.clear();
        alarm(20);
        const std::string console = LoadCaptured();
        alarm(0);
        EXPECT_NE(console.find(std::string(name) + " is not a regular file"), std::string::npos) << console;
        EXPECT_TRUE(hook->calls.empty());
        EXPECT_EQ(hook->restores, 0) << "nothing aside comes back while a record may be pending";
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), std::filesystem::file_type::fifo);
        std::filesystem::remove(path);
    }
}

// A name listed without any file is offered only when the player made it: a dropped change
// record or a damaged names file would otherwise offer a name that starts an empty zoo.
TEST_F(PlayerNamesTest, ANameWithoutFilesIsListedOnlyWhenThePlayerMadeIt)
{
    struct Case
    {
        const char* what;
        std::string file;
        std::vector<std::string> listed;
        bool told;
    };
    const std::string zedMade = std::to_string(MadeNameMark("zed"));
    const Case cases[] = {
        {"made and not yet saved", "2\nann\nzed\n1\n" + zedMade + "\n", {"ann", "zed"}, false},
        {"left by a dropped record", "2\nann\nzed\n1\n-1\n", {"ann"}, true},
        {"a garbled name before the real one", "2\nzfd\nann\n" + zedMade + "\n1\n", {"ann"}, true},
        {"a value read as another's", "2\nann\nzed\n" + zedMade + "\n1\n", {"ann"}, true},
        {"files whatever the value", "2\nann\nbob\n-1\n-1\n", {"ann", "bob"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(c.file);
        const std::string console = LoadCaptured();
        EXPECT_EQ(List(), c.listed);
        EXPECT_EQ(console.find("is no longer listed") != std::string::npos, c.told) << console;
        names->Load();
        EXPECT_EQ(List(), c.listed) << "the file holds it";
    }
}

// A rename's new name takes the mark only from a profile that was made and has no file yet;
// one whose files never reached the new name (its record dropped) is not offered.
TEST_F(PlayerNamesTest, ARenameKeepsAMadeProfileWithoutFilesAndNoNameItsFilesNeverReached)
{
    hook->withFiles.erase("zed");
    WriteFile("1\nzed\n" + std::to_string(MadeNameMark("zed")) + "\n");
    names->Load();
    ASSERT_TRUE(names->RenameName("zed", "yan"));
    names->Load();
    EXPECT_EQ(List(), std::vector<std::string>{"yan"});

    // The list was saved with the new name, then the record was found damaged: ann's files
    // stayed under her name.
    hook->withFiles = {"ann"};
    hook->found = {"ann"};
    WriteFile("1\nbea\n-1\n");
    ProcessSaveFolder().Write("playernames-change.cfg", "// File version\n2\nrename\nann\nbea\n00000000\n");
    LoadCaptured();
    EXPECT_EQ(List(), std::vector<std::string>{"ann"});
}

// A delete's files wait aside until its record is struck out; a record dropped brings them back.
TEST_F(PlayerNamesTest, WhatADeleteMovedAsideGoesOnceItsRecordIsDoneAndComesBackWhenTheRecordIsDropped)
{
    struct Case
    {
        const char* what;
        std::string names;
        std::string record;
        std::vector<std::string> listed;
        int removals;
        int restores;
    };
    const std::string both = "2\nann\nbob\n1\n2\n";
    const std::string deleteAnn = "delete\nann\n" + ChangeRecordChecksum("delete", "ann", "") + "\n";
    const Case cases[] = {
        {"a delete whose record was struck out", "1\nbob\n2\n", "", {"bob"}, 1, 0},
        {"a delete cut short", both, deleteAnn, {"bob"}, 1, 0},
        {"a record that does not verify", both, "delete\nann\n00000000\n", {"ann", "bob"}, 0, 1},
        {"a record of a profile with no file", both,
         "delete\ndan\n" + ChangeRecordChecksum("delete", "dan", "") + "\n", {"ann", "bob"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(c.names);
        if (!c.record.empty()) {
            ProcessSaveFolder().Write("playernames-change.cfg", "// File version\n2\n" + c.record);
        }
        // The delete moved ann's files aside before the kill.
        hook->withFiles.erase("ann");
        hook->aside = {"ann"};
        hook->removals = 0;
        hook->restores = 0;
        hook->recordAtRemoval = false;
        LoadCaptured();
        EXPECT_EQ(List(), c.listed);
        EXPECT_EQ(hook->removals, c.removals);
        EXPECT_EQ(hook->restores, c.restores);
        EXPECT_FALSE(hook->recordAtRemoval);
        EXPECT_EQ(hook->HasFiles("ann"), c.removals == 0) << "kept whole, or gone";
        hook->withFiles.insert("ann");
    }

    WriteFile(both);
    names->Load();
    hook->removals = 0;
    hook->recordAtRemoval = false;
    ASSERT_TRUE(names->RemoveName("ann"));
    EXPECT_EQ(hook->removals, 1);
    EXPECT_FALSE(hook->recordAtRemoval) << "a delete's files go only after its record";
}

// What the load repairs reaches the player: the screens change at once after loading the names,
// and a change of screen clears the console lines, not what the player is told.
TEST_F(PlayerNamesTest, ARepairIsToldToThePlayerPastTheChangeOfScreen)
{
    // What earlier loads told is clicked away first.
    Engine::Instance()->OnMouseButton(true, false, false);
    WriteFile("2\nann\nzed\n1\n-1\n");
    LoadCaptured();
    Engine::Instance()->ClearTextWriter();
    const std::vector<std::string>& notices = Engine::Instance()->GetNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("\"zed\""), std::string::npos) << notices[0];
    Engine::Instance()->OnMouseButton(true, false, false);
    EXPECT_TRUE(Engine::Instance()->GetNotices().empty());
}

// A names file whose count is no count is damaged: a copy of it as it was is kept beside it,
// never over one kept before, before the relisting writes the file again, and the player is
// told where it went.
TEST_F(PlayerNamesTest, ANamesFileWhoseCountIsNoCountIsKeptAsideBeforeItIsWrittenAgain)
{
    struct Case
    {
        const char* what;
        std::string body;
        // Kept before this load, or empty.
        std::string keptBefore;
        // Where the copy goes; empty: the file is sound and nothing is kept.
        std::string keptAs;
    };
    const Case cases[] = {
        {"a negative count", "-2\nann\n1\n", "", "playernames.cfg.bad"},
        {"a count that is no number", "two\nann\n1\n", "", "playernames.cfg.bad"},
        {"no count at all", "", "", "playernames.cfg.bad"},
        {"a negative count beside an older copy", "-1\n", "older", "playernames.cfg.bad2"},
        {"a sound count", "1\nann\n1\n", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* stale : {"playernames.cfg.bad", "playernames.cfg.bad2"}) {
            std::filesystem::remove(ProcessSaveFolder().Path() / stale);
        }
        if (!c.keptBefore.empty()) {
            ProcessSaveFolder().Write("playernames.cfg.bad", c.keptBefore);
        }
        hook->found = {"bob"};
        WriteFile(c.body);
        const std::string console = LoadCaptured();
        // The relisting wrote the file again.
        EXPECT_NE(File().find("bob"), std::string::npos);
        if (c.keptAs.empty()) {
            EXPECT_FALSE(PathExists(GetSaveDir() + "playernames.cfg.bad"));
            EXPECT_EQ(console.find("damaged"), std::string::npos) << console;
            continue;
        }
        ASSERT_TRUE(PathExists(GetSaveDir() + c.keptAs)) << console;
        EXPECT_EQ(ProcessSaveFolder().Read(c.keptAs), kHeader + c.body);
        if (!c.keptBefore.empty()) {
            EXPECT_EQ(ProcessSaveFolder().Read("playernames.cfg.bad"), c.keptBefore);
        }
        EXPECT_NE(console.find("the damaged file was kept as " + c.keptAs), std::string::npos) << console;
    }
}
