// Looking after the profiles with the game's own hook: the list of rows, renaming a profile and
// its files, deleting it after the question, and what each refuses.
#include "support/ProfileTesting.h"
#include "support/RoomFiles.h"

#include "core/files/File.h"
#include "core/files/StringTable.h"
#include "core/base/Timestamp.h"
#include "core/state/GameState.h"
#include "game/play/LevelWorkerAddPetPlayer.h"
#include "game/screens/EsPetBackups.h"
#include "game/play/PetPlayerNameEditDelete.h"
#include "gui/screens/EngineStatePlayerDelete.h"
#include "gui/screens/EngineStatePlayerEdit.h"
#include "gui/screens/EngineStatePlayerMaint.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/menus/GuiSendable.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "runtime/PlayerNames.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/SaveBackups.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The character code of backspace, handed to the engine as a key by Backspaces().
constexpr int KEY_BACKSPACE = 8;

// The fixture registers the three profile screens with the engine under the names they are reached
// by, and installs the game's hook on PlayerNames. Tests write a names file, open the list with
// OpenList() and then click cells or type, and check both the current state and the save folder.
class MaintTest : public ProfileTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, so the folder and the engine stand
        // while the screens and the hook are set and taken out.
        ProfileTest::SetUp();
        // The rename screen's buttons apart: OK at column 2, cancel at column 10, row 13.
        Folder().Write("player-edit-ok-button.txt", "// File version\n1\n0\n4\n2\n2\n13\nItem\nface\n1\n");
        Folder().Write("player-edit-cancel-button.txt", "// File version\n1\n0\n4\n2\n10\n13\nItem\nface\n1\n");
        maint = new EngineStatePlayerMaint;
        edit = new EngineStatePlayerEdit;
        remove = new EngineStatePlayerDelete;
        Engine* engine = Engine::Instance();
        engine->AddState("player-maint", maint.GetPtr());
        engine->AddState("player-edit", edit.GetPtr());
        engine->AddState("player-delete", remove.GetPtr());
        // A fatal failure here ends this SetUp early and GoogleTest skips the test's body, but
        // TearDown still runs.
        ASSERT_TRUE(LoadState(*edit)) << console;
        ASSERT_TRUE(LoadState(*remove)) << console;
        // PlayerNames is reached through its Instance(), so the hook would stay for the tests that
        // follow if TearDown did not clear it.
        PlayerNames::Instance()->SetEditDeleteHook(new PetPlayerNameEditDelete);
        // The folder outlives a test. A zoo or progress left there would be listed as a profile
        // and shift the rows the clicks aim at. Removing a file that is not there is no error.
        for (const char* file : {"ann.tovu2", "ann.tovu2b", "ann-prog.txt", "ann-img-1.png", "bea.tovu2", "bea.tovu2b",
                                 "bea-prog.txt", "bea-img-1.png"}) {
            std::filesystem::remove(Folder().Path() / file);
        }
    }
    void TearDown() override
    {
        PlayerNames::Instance()->SetEditDeleteHook(nullptr);
        ProfileTest::TearDown();
    }

    // A's zoo, its compact form, its progress and a picture, each holding its own name.
    static void WriteFiles(const std::string& name)
    {
        // What a file holds is its first name, so after a move the text tells where it came from:
        // "BEA.tovu2" reading "ann.tovu2" proves a move and not a new file.
        for (const char* suffix : {".tovu2", ".tovu2b", "-prog.txt", "-img-1.png"}) {
            Folder().Write(name + suffix, name + suffix);
        }
    }
    static bool Has(const std::string& file) { return std::filesystem::exists(Folder().Path() / file); }
    void OpenList()
    {
        // Entering another state first makes the list start anew each time. The output is caught
        // only round the list's own entry, so that console holds just what the list reported.
        Enter(*a);
        testing::internal::CaptureStdout();
        Enter(*maint);
        console = testing::internal::GetCapturedStdout();
        // The rows slide in, so a click sent before they rest could miss its button.
        Settle();
    }
    // The row buttons of row i: edit at column 12, delete at column 16, rows 3.5 + 2.3 i.
    void ClickEdit(int i) { ClickCell(14.0f, 4.0f + 2.3f * static_cast<float>(i)); }
    void ClickDelete(int i) { ClickCell(18.0f, 4.0f + 2.3f * static_cast<float>(i)); }
    // The backups button follows the other two, four columns on from delete: row 1 is clicked at
    // column 22, row 4.0 + 2.3 = 6.3.
    void ClickBackups(int i) { ClickCell(22.0f, 4.0f + 2.3f * static_cast<float>(i)); }
    // The count has to cover the old name in the entry, or what is typed next is added to the
    // letters left: "ANN" takes three.
    static void Backspaces(int n)
    {
        for (int i = 0; i < n; ++i) {
            Engine::Instance()->OnKey(KEY_BACKSPACE, true);
        }
    }

    // The tests compare these references with Current() to tell which screen is up.
    RCPtr<EngineStatePlayerMaint> maint;
    RCPtr<EngineStatePlayerEdit> edit;
    RCPtr<EngineStatePlayerDelete> remove;
};

// The backups screen on the rows' screen, over pairs the game loads: a room, the avatar and a
// whole progress file each.
class BackupsTest : public MaintTest
{
protected:
    void SetUp() override
    {
        MaintTest::SetUp();
        // The zoo made by WriteWholePair() adds a room from "out.room" and then the avatar with
        // "add-pet-player", so the worker and the room's files have to be there before a pair can
        // count as whole.
        LevelWorkerAddPetPlayer::Register();
        Folder().Write("empty.comp", EmptyScene());
        Folder().Write("room.lite", LightingFile());
        Folder().Write("out.room", "1\nroom.lite\nempty.comp\n1\n0\n");
        // The two page buttons' files; the paging test knows the buttons by these captions, "<<"
        // for back and ">>" for on.
        Folder().Write("more1.txt", "// File version\n1\n0\n1\n1\n0\n0\n<<\nface\n1\n");
        Folder().Write("more2.txt", "// File version\n1\n0\n1\n1\n0\n0\n>>\nface\n1\n");
        // The name is static in the list's class and outlives the test, so TearDown sets it back.
        EngineStatePlayerMaint::SetBackupsStateName("pet-backups");
        backups = new EsPetBackups;
        // Stands in for the state that starts a game, so a test can see that Play leads there
        // without running one.
        start = new RecordingState;
        Engine::Instance()->AddState("pet-backups", backups.GetPtr());
        Engine::Instance()->AddState("pet-start", start.GetPtr());
        std::filesystem::remove_all(GetBackupFolder("ann"));
        // The order of the names fixes the rows: ann is row 0 and bea row 1. The files written for
        // ann hold only their own names, so the pair in place does not load until a test replaces
        // it.
        WriteNames({"ann", "bea"});
        WriteFiles("ann");
        // From here the time is whatever the test last put in now, so the times of the backups do
        // not hang on when the test runs.
        Timestamp::SetClock(&Clock);
    }
    void TearDown() override
    {
        Timestamp::SetClock(nullptr);
        EngineStatePlayerMaint::SetBackupsStateName("");
        std::filesystem::remove_all(GetBackupFolder("ann"));
        MaintTest::TearDown();
    }

    static Timestamp Clock() { return Timestamp(now); }
    // A pair the game loads, of that many hearts, as the files given.
    static void WriteWholePair(const int hearts, const std::string& zoo, const std::string& progress)
    {
        Folder().Write(zoo, "11\n2\nadd_room\n1\nout.room\nadd-pet-player\n1\nplayer\n");
        PetPlayerInfo record(0, "ann", false, false);
        // The hearts mark the pair: the tests tell by their number which progress is in place.
        record.AddHearts(hearts);
        File file(true, File::IMPL_STD);
        // A failed assertion here ends only this helper. The failure is recorded, but the calling
        // test goes on.
        ASSERT_TRUE(file.OpenWrite(Folder().File(progress), PetPlayerInfo::PROGRESS_FILE_VERSION, false, false));
        ASSERT_TRUE(record.Save(&file));
        ASSERT_TRUE(file.Close());
    }
    // A backup of ann's kept at the time, of that many hearts, played for the seconds.
    static void KeepWholeBackup(const int64_t at, const int hearts, const float played)
    {
        // The pair is made under names of its own, so ann's files in place are not touched, and
        // neither name ends like a profile's file.
        WriteWholePair(hearts, "kept-zoo", "kept-prog");
        // Set before the backup is kept, as the clock reads it at that moment; it stays so until
        // the next change.
        now = at;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(KeepBackup("ann", Folder().File("kept-zoo"), Folder().File("kept-prog"), played));
        testing::internal::GetCapturedStdout();
        // Either file may be gone already, as removing a missing one is no error; so this does not
        // hang on whether the backup copied or moved them.
        std::filesystem::remove(Folder().File("kept-zoo"));
        std::filesystem::remove(Folder().File("kept-prog"));
    }
    void OpenBackups()
    {
        // Goes by way of the rows, where ann must be the first name. Called again, it makes both
        // screens' lists afresh from what the folder holds then.
        OpenList();
        ClickBackups(0);
        ASSERT_EQ(Current(), backups.GetPtr());
        Settle();
    }
    // The menu's buttons now: each's caption, top, bottom and left.
    struct Shown
    {
        std::string caption;
        float top;
        float bottom;
        float left;
    };
    std::vector<Shown> Buttons() const
    {
        std::vector<Shown> shown;
        GuiMenu* menu = backups->GetMenu();
        // With no menu the loop ends before its first turn and the result is empty, which is why
        // tests assert that there are buttons before reading the first.
        for (int i = 0; menu && i < menu->GetNumChildren(); ++i) {
            const auto* button = dynamic_cast<const GuiTextButton*>(menu->GetChild(i).GetPtr());
            float top = 0.0f;
            float left = 0.0f;
            button->GetPos(top, left);
            shown.push_back({button->GetCaption().GetText(), top, top + button->GetHeight(), left});
        }
        return shown;
    }
    // The hearts of ann's progress in place.
    static int HeartsInPlace()
    {
        // A fresh record reads the file each time, so nothing remembered by a screen can hide what
        // is on disk. The -1 for a progress that does not load cannot be mistaken for a record of
        // no hearts.
        PetPlayerInfo record(0, "ann", false, false);
        return record.LoadProgress() ? record.GetHearts() : -1;
    }

    // Static, since the clock is a plain function without a fixture to look in. The value carries
    // over from test to test, so a test that cares sets it first.
    static inline int64_t now = 1800000000;
    RCPtr<EsPetBackups> backups;
    RCPtr<RecordingState> start;
};

// A profile whose zoo or progress is in the save folder is offered whatever "playernames.cfg"
// has become: the file's names first, in its order, then the profiles found beside it.
TEST_F(MaintTest, EveryProfileWithFilesIsListedWhateverTheNamesFileSays)
{
    // Profiles other tests of the run left behind would be listed too.
    std::vector<std::filesystem::path> left;
    // The paths are gathered first and removed afterwards, since taking files out of a folder
    // during the walk leaves it open what the iterator still visits.
    for (const auto& entry : std::filesystem::directory_iterator(Folder().Path())) {
        const std::string file = entry.path().filename().string();
        for (const std::string suffix : {".tovu2", ".tovu2b", "-prog.txt"}) {
            // Only a name with something before the suffix counts. For "ann-prog.txt", 12 letters,
            // and "-prog.txt", 9, the comparison starts at 3; "dan.tovu2.bad" ends otherwise and
            // is passed over.
            if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0) {
                left.push_back(entry.path());
            }
        }
    }
    for (const std::filesystem::path& path : left) {
        std::filesystem::remove(path);
    }
    // One file of any of the three kinds is enough for a profile: ann has a zoo and progress, bea
    // only progress, cid only the compact zoo.
    Folder().Write("ann.tovu2", "zoo");
    Folder().Write("ann-prog.txt", "progress");
    Folder().Write("bea-prog.txt", "progress");
    Folder().Write("cid.tovu2b", "compact zoo");
    // Kept aside or half written: no profile of their own.
    Folder().Write("dan.tovu2.bad", "zoo");
    Folder().Write("eve-prog.txt.tmp", "progress");
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> names;
    };
    const std::string header = "// File version\n11\n\n";
    // Names the file still yields come first, then the others found. With a count of 1 only cid is
    // read, so ann and bea follow it; with "bxa" garbled, ann and cid keep their places and bea
    // comes last. The bytes of nothing need their length given, as a zero among them would end the
    // text.
    const Case cases[] = {
        {"whole", header + "3\nann\nbea\ncid\n-1\n-1\n-1\n", {"ann", "bea", "cid"}},
        {"missing", "", {"ann", "bea", "cid"}},
        {"cut after the header", header, {"ann", "bea", "cid"}},
        {"count too small", header + "1\ncid\nann\nbea\n-1\n-1\n-1\n", {"cid", "ann", "bea"}},
        // No file and not made by the player: the garbled name is not offered.
        {"a garbled name", header + "3\nann\nbxa\ncid\n-1\n-1\n-1\n", {"ann", "cid", "bea"}},
        {"garbled count", header + "x\nann\nbea\ncid\n", {"ann", "bea", "cid"}},
        {"bytes of nothing", std::string("\x01\xff\0\n\x7f", 5), {"ann", "bea", "cid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the case of a missing file would read the one the case before it wrote.
        std::filesystem::remove(Folder().Path() / "playernames.cfg");
        if (!c.file.empty()) {
            Folder().Write("playernames.cfg", c.file);
        }
        PlayerNames* names = PlayerNames::Instance();
        // Caught and dropped, as only the names that come out matter here and not what is reported
        // about a spoilt file.
        testing::internal::CaptureStdout();
        names->Load();
        testing::internal::GetCapturedStdout();
        std::vector<std::string> listed;
        for (int i = 0; i < names->GetNumNames(); ++i) {
            listed.push_back(names->GetName(i));
        }
        EXPECT_EQ(listed, c.names);
    }
    // SetUp clears only the files of ann and bea, so the others written here have to go now, or a
    // later test's list would hold cid.
    for (const char* file : {"cid.tovu2b", "dan.tovu2.bad", "eve-prog.txt.tmp", "playernames.cfg"}) {
        std::filesystem::remove(Folder().Path() / file);
    }
}

TEST_F(MaintTest, ARenameTrimsTheNameKeepsItAsItShowsAndMovesTheThreeFilesNotThePicture)
{
    WriteNames({"ann"});
    WriteFiles("ann");
    OpenList();
    ClickEdit(0);
    ASSERT_EQ(Current(), edit.GetPtr());
    EXPECT_EQ(edit->GetEntry().GetText(), "ANN") << "the old name typed in, as its letters show";
    // The cursor stands behind the last letter, so the three backspaces below empty the entry.
    EXPECT_EQ(edit->GetEntry().GetCursor(), 3);
    Backspaces(3);
    // The blanks at both ends are there to be trimmed and the return accepts the name, so "  BEA "
    // is stored as "BEA".
    Type("  BEA \r");
    EXPECT_EQ(Current(), menu.GetPtr());
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"BEA"});
    EXPECT_EQ(Folder().Read("BEA.tovu2"), "ann.tovu2");
    EXPECT_EQ(Folder().Read("BEA.tovu2b"), "ann.tovu2b");
    EXPECT_EQ(Folder().Read("BEA-prog.txt"), "ann-prog.txt");
    EXPECT_FALSE(Has("ann.tovu2") || Has("ann.tovu2b") || Has("ann-prog.txt"));
    EXPECT_TRUE(Has("ann-img-1.png")) << "pictures stay";
    EXPECT_FALSE(Has("BEA-img-1.png"));
    // The folder is the next test's: a profile left in capitals would be listed there.
    for (const char* file : {"BEA.tovu2", "BEA.tovu2b", "BEA-prog.txt"}) {
        std::filesystem::remove(Folder().Path() / file);
    }
}

TEST_F(MaintTest, ARenameThatCannotTakeTheNameChangesNothing)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> listed;
        const char* unlistedFile;
        const char* typed;
        const char* error;
        EngineState* after;
    };
    // Each case gives the error shown and the screen it ends on. One's own name in other letters
    // is accepted without an error but moves nothing; the refused names leave the player on the
    // rename screen. In the case of another profile's name no file of bea's exists, so the list
    // alone refuses it.
    const Case cases[] = {
        {"its own name in capitals", {"ann"}, nullptr, "ANN\r", "", menu.GetPtr()},
        {"another profile's name", {"ann", "bea"}, nullptr, "bea\r", "Taken.", edit.GetPtr()},
        {"a name whose zoo lies unlisted", {"ann"}, "bea.tovu2", "bea\r", "Taken.", edit.GetPtr()},
        {"a name whose progress lies unlisted", {"ann"}, "bea-prog.txt", "bea\r", "Taken.", edit.GetPtr()},
        {"blanks only", {"ann"}, nullptr, "  \r", "Please type a name.", edit.GetPtr()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteNames(c.listed);
        WriteFiles("ann");
        // An unlisted file of the case before would otherwise make this one fail for the wrong
        // reason.
        std::filesystem::remove(Folder().Path() / "bea.tovu2");
        std::filesystem::remove(Folder().Path() / "bea-prog.txt");
        if (c.unlistedFile) {
            Folder().Write(c.unlistedFile, "someone else's");
        }
        // Opening the list lists an unlisted profile's files again: the refused rename changes
        // nothing after that.
        OpenList();
        const std::string before = Folder().Read("playernames.cfg");
        ClickEdit(0);
        ASSERT_EQ(Current(), edit.GetPtr());
        Backspaces(3);
        Type(c.typed);
        EXPECT_EQ(edit->GetErrorText(), c.error);
        EXPECT_EQ(Current(), c.after);
        EXPECT_EQ(Folder().Read("playernames.cfg"), before);
        EXPECT_EQ(Folder().Read("ann.tovu2"), "ann.tovu2");
        EXPECT_EQ(Folder().Read("ann-prog.txt"), "ann-prog.txt");
        if (c.unlistedFile) {
            EXPECT_EQ(Folder().Read(c.unlistedFile), "someone else's");
        }
    }
}

TEST_F(MaintTest, DeletingADoubledNameAfterTheQuestionDropsBothEntriesAndTheThreeFiles)
{
    WriteNames({"ann", "bea", "ann"});
    WriteFiles("ann");
    WriteFiles("bea");
    OpenList();
    // Counted from 0, so this is the second "ann", not the first. The question then holds a name,
    // and answering it drops each entry of that name, row 0 as well.
    ClickDelete(2);
    ASSERT_EQ(Current(), remove.GetPtr());
    EXPECT_EQ(remove->GetName(), "ann");
    // The question's buttons get the same time to rest before the click on delete.
    Settle();
    ClickCell(12.0f, 6.0f);
    EXPECT_EQ(Current(), menu.GetPtr());
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"bea"});
    EXPECT_FALSE(Has("ann.tovu2") || Has("ann.tovu2b") || Has("ann-prog.txt"));
    EXPECT_TRUE(Has("ann-img-1.png")) << "pictures stay";
    EXPECT_TRUE(Has("bea.tovu2") && Has("bea.tovu2b") && Has("bea-prog.txt"));
}

// The record's save writes "<file>.new" beside each file and moves them into place; one cut
// off leaves them (and perhaps half-written ".tmp" files) behind.
TEST_F(MaintTest, ARenameOrADeleteFinishesACutOffSaveOfTheNameFirst)
{
    using Files = std::map<std::string, std::string>;
    struct Case
    {
        const char* what;
        Files before;
        Files renamed;
    };
    // The expected files show the rule: a new progress file means the new pair was complete, so
    // the save is finished, whether the new zoo still waits or has moved already. A new zoo alone
    // is half a pair, so it is dropped and the old pair kept. Files ending in ".tmp" are dropped
    // too.
    const Case cases[] = {
        {"both new files written",
         {{"ann.tovu2", "old zoo"}, {"ann-prog.txt", "old progress"}, {"ann.tovu2.new", "new zoo"},
          {"ann-prog.txt.new", "new progress"}},
         {{"bea.tovu2", "new zoo"}, {"bea-prog.txt", "new progress"}}},
        {"the zoo moved, not the progress",
         {{"ann.tovu2", "new zoo"}, {"ann-prog.txt", "old progress"}, {"ann-prog.txt.new", "new progress"}},
         {{"bea.tovu2", "new zoo"}, {"bea-prog.txt", "new progress"}}},
        {"the new zoo alone",
         {{"ann.tovu2", "old zoo"}, {"ann-prog.txt", "old progress"}, {"ann.tovu2.new", "new zoo"}},
         {{"bea.tovu2", "old zoo"}, {"bea-prog.txt", "old progress"}}},
        {"half-written files",
         {{"ann.tovu2", "old zoo"}, {"ann-prog.txt", "old progress"}, {"ann.tovu2.new.tmp", "new"},
          {"ann-prog.txt.tmp", "old"}},
         {{"bea.tovu2", "old zoo"}, {"bea-prog.txt", "old progress"}}},
        {"a first save cut off", {{"ann.tovu2.new", "new zoo"}, {"ann-prog.txt.new", "new progress"}},
         {{"bea.tovu2", "new zoo"}, {"bea-prog.txt", "new progress"}}},
    };
    // The files of the two names in the save folder, with what they hold.
    const auto profileFiles = [] {
        Files files;
        for (const auto& entry : std::filesystem::directory_iterator(Folder().Path())) {
            const std::string name = entry.path().filename().string();
            // A search that may only match at position 0 is a test for the beginning. It also
            // takes in the ".new" and ".tmp" files, so one left behind shows as an extra entry
            // when the maps are compared.
            if (name.rfind("ann", 0) == 0 || name.rfind("bea", 0) == 0) {
                files[name] = Folder().Read(name);
            }
        }
        return files;
    };
    const auto write = [](const Files& files) {
        for (const auto& [name, bytes] : files) {
            Folder().Write(name, bytes);
        }
    };
    // Called directly, with no screen or names list between, so only the work on the files is
    // tested.
    PetPlayerNameEditDelete hook;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.before);
        hook.OnRename("ann", "bea");
        EXPECT_EQ(profileFiles(), c.renamed);
        // Checks a delete after a finished save, and leaves the folder empty of both names for the
        // next write.
        hook.OnDelete("bea");
        EXPECT_EQ(profileFiles(), Files{});
        // The same cut-off save once more, now met by the delete itself with no rename to tidy it
        // first.
        write(c.before);
        hook.OnDelete("ann");
        EXPECT_EQ(profileFiles(), Files{}) << "nothing left to finish for a later profile of the name";
    }
}

TEST_F(MaintTest, EachCancelGoesBackOneScreen)
{
    WriteNames({"ann"});
    OpenList();
    ClickEdit(0);
    ASSERT_EQ(Current(), edit.GetPtr());
    // One column and one row in from the corner of the cancel button that SetUp places at column
    // 10, row 13.
    ClickCell(11.0f, 14.0f);
    EXPECT_EQ(Current(), maint.GetPtr()) << "rename's cancel";
    Settle();
    ClickDelete(0);
    ASSERT_EQ(Current(), remove.GetPtr());
    // One button below the question's delete: 6.0 + 2.3 = 8.3.
    ClickCell(12.0f, 8.3f);
    EXPECT_EQ(Current(), maint.GetPtr()) << "the question's cancel";
    Settle();
    // Cancel keeps the place beside a fifth row even with one name listed: its top is 3.0 + 4 x
    // 2.3 = 12.2, and the click goes to 13.2.
    ClickCell(12.0f, 4.0f * 2.3f + 4.0f);
    EXPECT_EQ(Current(), menu.GetPtr()) << "the list's cancel";
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"ann"});
}

TEST_F(MaintTest, TheRowsSlideToTheirPlacesAndAMissingButtonFileCutsTheList)
{
    struct Case
    {
        const char* missing;
        int rows;
        bool cancel;
        const char* report;
    };
    // A row needs its name, edit and delete buttons, so lacking one of their files leaves no rows
    // and no cancel button. The cancel button comes after the rows, so without its file the five
    // rows still stand.
    const Case cases[] = {
        {nullptr, 5, true, ""},
        {"player-name-delete-button.txt", 0, false, "Failed to load delete button in player maint state"},
        {"player-name-edit-button.txt", 0, false, "Failed to load edit button in player maint state"},
        {"player-name-button.txt", 0, false, "Failed to load player button in player maint state"},
        {"cancel-button.txt", 5, false, "Failed to load cancel button in player maint state"},
    };
    WriteNames({"ann", "bea", "cy", "di", "ed"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing ? c.missing : "none");
        const std::string kept = c.missing ? Folder().Read(c.missing) : "";
        if (c.missing) {
            std::filesystem::remove(Folder().Path() / c.missing);
        }
        OpenList();
        if (c.missing) {
            // Put back before the first assertion, so a failure that ends the test cannot leave
            // the folder without the file.
            Folder().Write(c.missing, kept);
        }
        GuiMenu* list = maint->GetMenu();
        ASSERT_NE(list, nullptr);
        int rows = 0;
        bool cancel = false;
        for (int i = 0; i < list->GetNumChildren(); ++i) {
            GuiElement* child = list->GetChild(i).GetPtr();
            float top = 0.0f;
            float left = 0.0f;
            child->GetAbsolutePos(top, left);
            // Only a row is a sendable element, which tells it from the cancel button. The counter
            // is also the row's expected place: the third one found, with rows at 2, should be at
            // 3.0 + 4.6 = 7.6.
            if (dynamic_cast<GuiSendable*>(child)) {
                EXPECT_NEAR(top, 3.0f + 2.3f * static_cast<float>(rows), 0.01f) << "row " << rows;
                ++rows;
            } else {
                cancel = true;
                EXPECT_NEAR(top, 12.2f, 0.01f) << "the cancel button, beside the fifth row";
            }
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(cancel, c.cancel);
        EXPECT_NE(console.find(c.report), std::string::npos) << console;
    }
}

// A row's backups button opens the list of the profile's earlier saves; a click on one puts it
// back in place, the pair it replaces kept among them first; then Back goes to the rows, and
// Play starts the profile's game.
TEST_F(BackupsTest, ARowsBackupsButtonListsTheEarlierSavesAndAClickPutsOneBack)
{
    // Takes a full path as the backups give it, where Folder().Read() wants a name within the
    // folder.
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    KeepWholeBackup(1800000000, 7, 300.0f);

    OpenBackups();
    EXPECT_EQ(backups->GetName(), "ann");
    ASSERT_EQ(backups->GetBackups().size(), 1u);
    EXPECT_TRUE(backups->IsWhole(0));
    EXPECT_EQ(backups->GetOutcome(), "");
    testing::internal::CaptureStdout();
    ClickCell(12.0f, 3.0f);
    const std::string restored = testing::internal::GetCapturedStdout();
    SCOPED_TRACE(restored + backups->GetOutcome());
    EXPECT_EQ(HeartsInPlace(), 7);
    ASSERT_EQ(backups->GetBackups().size(), 2u) << "the pair replaced is listed too";
    // The clock has not moved since the first backup was kept, yet the pair just replaced is
    // expected at the head of the list, with the contents WriteFiles() gave it.
    EXPECT_EQ(read(backups->GetBackups()[0].GetZoo()), "ann.tovu2");
    EXPECT_EQ(read(backups->GetBackups()[0].GetProgress()), "ann-prog.txt");
    EXPECT_FALSE(backups->IsWhole(0)) << "what was in place did not load";
    EXPECT_EQ(backups->GetOutcome().rfind("Back to ", 0), 0u) << backups->GetOutcome();
    std::set<std::string> captions;
    for (const Shown& button : Buttons()) {
        captions.insert(button.caption);
    }
    EXPECT_TRUE(captions.count("Play it") == 1 && captions.count("Back") == 1) << "the ways on after a restore";
    Settle();
    ClickCell(8.0f, 15.0f);
    EXPECT_EQ(Current(), maint.GetPtr());

    // Back again, and on to the game of the save put back.
    Settle();
    ClickBackups(0);
    ASSERT_EQ(Current(), backups.GetPtr());
    Settle();
    testing::internal::CaptureStdout();
    // The second row, 1.4 below the first at 3.0. The first now holds the replaced pair that does
    // not load, so a click there would restore nothing.
    ClickCell(12.0f, 4.4f);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(backups->HasRestored()) << backups->GetOutcome();
    Settle();
    ClickCell(16.0f, 15.0f);
    EXPECT_EQ(Current(), start.GetPtr());
    ASSERT_NE(Engine::Instance()->GetGameState()->GetPlayerInfo(0), nullptr);
    EXPECT_EQ(Engine::Instance()->GetGameState()->GetPlayerInfo(0)->GetName(), "ann");

    // A profile without earlier saves opens an empty list.
    OpenList();
    ClickBackups(1);
    ASSERT_EQ(Current(), backups.GetPtr());
    EXPECT_EQ(backups->GetName(), "bea");
    EXPECT_TRUE(backups->GetBackups().empty());
}

// A backup that would not load is shown as damaged when listed, and one found damaged when it is
// clicked is not put back either: the pair in place stays, and no pair is kept for it.
TEST_F(BackupsTest, ADamagedBackupIsShownAsDamagedAndIsNeverPutBack)
{
    struct Row
    {
        const char* what;
        const char* file;   // in the backup's folder
        const char* damage; // "cut", "fifo", "dangling"
        bool whenClicked;   // the damage done after the list was made
    };
    // A file is spoilt either before the list is made, so that its row must say so at once, or
    // after, so that only the check at the click can find it.
    const Row rows[] = {
        {"zoo cut short", "zoo.tovu2", "cut", false},
        {"zoo a FIFO", "zoo.tovu2", "fifo", false},
        {"zoo a link to nothing", "zoo.tovu2", "dangling", false},
        {"progress cut short", "prog.txt", "cut", false},
        {"progress a FIFO", "prog.txt", "fifo", false},
        {"zoo cut short after the list was made", "zoo.tovu2", "cut", true},
        {"progress a link to nothing after the list was made", "prog.txt", "dangling", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(GetBackupFolder("ann"));
        // Written afresh: a FIFO put in place of one would hold the write.
        std::filesystem::remove(Folder().File("ann.tovu2"));
        std::filesystem::remove(Folder().File("ann-prog.txt"));
        // Five hearts in place against nine in the backup: reading five after the click proves
        // that nothing was put back.
        WriteWholePair(5, "ann.tovu2", "ann-prog.txt");
        KeepWholeBackup(1800000000, 9, 60.0f);
        const std::string damaged = ListBackups("ann").at(0).folder + row.file;
        const auto damage = [&] {
            // Cuts the folder's path and the slash after it from the front, as Read() wants the
            // rest: with a folder "/tmp/t" of 6 letters, reading starts at 7.
            const std::string whole = Folder().Read(damaged.substr(Folder().Path().string().size() + 1));
            // The name must be free first: neither a FIFO nor a link can be made over a file that
            // exists.
            std::filesystem::remove(damaged);
            if (std::string(row.damage) == "cut") {
                std::ofstream(damaged) << whole.substr(0, whole.size() / 2);
            } else if (std::string(row.damage) == "fifo") {
                // Opening a FIFO to read waits until someone writes, so a check that simply opened
                // it would hang the test instead of failing.
                ASSERT_EQ(::mkfifo(damaged.c_str(), 0600), 0);
            } else {
                std::filesystem::create_symlink(damaged + ".gone", damaged);
            }
        };
        if (!row.whenClicked) {
            damage();
        }
        OpenBackups();
        ASSERT_EQ(backups->GetBackups().size(), 1u);
        // Damage done later cannot be known yet, so such a backup is still listed as whole.
        EXPECT_EQ(backups->IsWhole(0), row.whenClicked);
        ASSERT_FALSE(Buttons().empty());
        EXPECT_EQ(Buttons()[0].caption.find("damaged") != std::string::npos, !row.whenClicked) << Buttons()[0].caption;
        if (row.whenClicked) {
            damage();
        }
        testing::internal::CaptureStdout();
        ClickCell(12.0f, 3.0f);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(HeartsInPlace(), 5) << console;
        EXPECT_EQ(backups->GetOutcome(), "Damaged: not put back.");
        EXPECT_FALSE(backups->HasRestored());
        EXPECT_EQ(ListBackups("ann").size(), 1u) << "no pair kept for a restore not done";
        EXPECT_FALSE(std::filesystem::exists(Folder().File("ann.tovu2.new")));
        ASSERT_FALSE(Buttons().empty());
        // After the click the row says damaged in either case, so the buttons must have been made
        // again when the late damage was found.
        EXPECT_NE(Buttons()[0].caption.find("damaged"), std::string::npos) << Buttons()[0].caption;
    }
}

// More backups than a page: a page of rows at a time, every row above the buttons under them,
// each telling when it was kept; the page buttons reach every backup and show only where there
// is a page to go to.
TEST_F(BackupsTest, MoreBackupsThanAPageArePagedAboveTheButtons)
{
    // Enough for one full page and a second one three short of full: were a page 8 rows, this
    // would make 13, shown as 8 and 5.
    const int kept = 2 * EsPetBackups::ROWS_PER_PAGE - 3;
    // Each kept an hour apart, two by two of the same play time: only when tells them apart.
    // Made in place, as more than a save's pruning keeps.
    for (int i = 0; i < kept; ++i) {
        // The folder's name is the time kept, a dash and the seconds played. Backups 2 and 3 both
        // end in "-60" and differ only in their time, so captions without it would come out double
        // and fail the check below.
        const std::string folder = "backups/ann/" + std::to_string(1800000000 + 3600 * i) + "-" + std::to_string(60 * (i / 2));
        WriteWholePair(i, folder + "/zoo.tovu2", folder + "/prog.txt");
    }
    ASSERT_EQ(ListBackups("ann").size(), static_cast<size_t>(kept));
    OpenBackups();
    EXPECT_EQ(backups->GetNumPages(), 2);
    std::set<std::string> rows;
    // Checks the page on show and returns the captions that are not backups. The captions of
    // backups go into rows, which is shared by both calls, so one shown on both pages is caught as
    // well.
    const auto page = [&](const char* what) {
        SCOPED_TRACE(what);
        // Starts below any button. The whole menu is gone through for the highest of the other
        // buttons before a row is compared with it, so the order of the children does not matter.
        float buttonsTop = 100.0f;
        for (const Shown& button : Buttons()) {
            if (button.caption.rfind("Kept ", 0) != 0) {
                buttonsTop = std::min(buttonsTop, button.top);
            }
        }
        std::set<std::string> others;
        for (const Shown& button : Buttons()) {
            if (button.caption.rfind("Kept ", 0) == 0) {
                EXPECT_LE(button.bottom, buttonsTop) << button.caption;
                EXPECT_GE(button.top, 2.2f) << "under the heading: " << button.caption;
                EXPECT_TRUE(rows.insert(button.caption).second) << "shown twice: " << button.caption;
            } else {
                others.insert(button.caption);
            }
        }
        return others;
    };
    const std::set<std::string> first = page("first page");
    EXPECT_EQ(first.count(">>"), 1u);
    EXPECT_EQ(first.count("<<"), 0u);
    EXPECT_EQ(rows.size(), static_cast<size_t>(EsPetBackups::ROWS_PER_PAGE));
    ClickCell(22.0f, 15.0f);
    EXPECT_EQ(backups->GetPage(), 1);
    const std::set<std::string> second = page("second page");
    EXPECT_EQ(second.count(">>"), 0u);
    EXPECT_EQ(second.count("<<"), 1u);
    EXPECT_EQ(rows.size(), static_cast<size_t>(kept)) << "every backup on a page";
    Settle();
    ClickCell(2.0f, 15.0f);
    EXPECT_EQ(backups->GetPage(), 0);
}

TEST_F(MaintTest, ACommandForANameNoLongerListedDoesNothing)
{
    WriteNames({"ann"});
    OpenList();
    // The list on screen still has its row while the stored names are emptied and read again. No
    // file of ann's is in the folder to bring the name back, so index 0 is past the end when the
    // commands run.
    WriteNames({});
    PlayerNames::Instance()->Load();
    EXPECT_FALSE(RCPtr<CommandEdit>(new CommandEdit(0))->Do());
    EXPECT_FALSE(RCPtr<CommandDelete>(new CommandDelete(0))->Do());
    EXPECT_EQ(Current(), maint.GetPtr());
}

// Text 23 is data: whatever "%" it holds, the question shows the name in place of the first
// "%s" and the rest as it stands.
TEST_F(MaintTest, TheQuestionsTextIsFilledAsAFormatNeverHandedToPrintf)
{
    Folder().Write("profile-strings.txt", "// File version\n11\n1\n23=%n%s%x%%\n");
    ASSERT_TRUE(StringTable::Load("profile-strings.txt"));
    WriteNames({"bob"});
    OpenList();
    ClickDelete(0);
    ASSERT_EQ(Current(), remove.GetPtr());
    const std::vector<float> shown = FirstMove([this] { remove->Draw2d(); });
    // The expected text is drawn at the same place by the same writer: "%n" and "%x" stay as
    // letters, "%s" has become bob, and the closing "%%" is a single sign.
    const std::vector<float> expected =
        FirstMove([] { Engine::Instance()->GetTextWriter()->PrintCentre(3.0f, "%nbob%x%"); });
    // Two empty recordings would be equal, and the test would pass with no text drawn.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(shown, expected);
}

} // namespace
