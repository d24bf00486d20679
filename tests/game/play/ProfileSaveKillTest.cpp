// A new profile, a rename and a delete, each cut off after every step it takes on disk (a file
// put in place, moved or removed), as a kill would cut it: the names file is always the old one
// or the new one, and once the next load has finished what it finds, the profiles listed are
// the old set or the new one, each with all of its files, and nothing a delete moved aside is
// left. While a delete's record stands, none of the profile's files is gone: each is in place
// or aside, so that a record found damaged leaves the profile whole.
#include "core/files/SaveDir.h"
#include "game/play/PetPlayerNameEditDelete.h"
#include "runtime/PlayerNames.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <tuple>
#include <ostream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Tovu;

namespace
{

// Set in a forked child only: the child ends, as if killed, right after that many more steps.
int g_exitAfterSteps = 0;

void CountStep(const int result)
{
    if (result == 0 && g_exitAfterSteps > 0 && --g_exitAfterSteps == 0) {
        _exit(0);
    }
}

template <class Function> Function Real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int rename(const char* from, const char* to)
{
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    const int result = real(from, to);
    CountStep(result);
    return result;
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    static const auto real = Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const int result = real(fromDir, from, toDir, to, flags);
    CountStep(result);
    return result;
}

extern "C" int remove(const char* path)
{
    static const auto real = Real<int (*)(const char*)>("remove");
    const int result = real(path);
    CountStep(result);
    return result;
}

namespace
{

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

const TovuTest::TempDir& SaveFolder()
{
    static const TovuTest::TempDir dir;
    static const bool set = setenv("TOVU_SAVE_DIR", (dir.Path().string() + "/").c_str(), 1) == 0;
    (void)set;
    return dir;
}

// The profiles' own files in the save folder, with what each holds.
Files ProfileFiles()
{
    Files files;
    for (const fs::directory_entry& entry : fs::directory_iterator(SaveFolder().Path())) {
        const std::string name = entry.path().filename().string();
        for (const char* profile : {"ann", "bea", "bob", "cat"}) {
            if (name.rfind(profile, 0) == 0) {
                files[name] = SaveFolder().Read(name);
            }
        }
    }
    return files;
}

// What a delete has moved aside of ann's, with what each holds.
Files AnnsFilesAside()
{
    Files files;
    const fs::path aside = SaveFolder().Path() / "deleting" / "ann";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(aside, error)) {
        if (entry.is_regular_file()) {
            files[entry.path().filename().string()] = SaveFolder().Read("deleting/ann/" + entry.path().filename().string());
        }
    }
    return files;
}

bool ChangeRecordStands() { return fs::exists(SaveFolder().Path() / "playernames-change.cfg"); }

std::vector<std::string> Listed()
{
    std::vector<std::string> names;
    for (int i = 0; i < PlayerNames::Instance()->GetNumNames(); ++i) {
        names.push_back(PlayerNames::Instance()->GetName(i));
    }
    return names;
}

// What the save folder may hold once the next load has finished a change: the names listed
// and every profile file.
struct Outcome
{
    std::vector<std::string> names;
    Files files;
};

const Files kAnnsFiles = {{"ann.tovu2", "zoo"},
                          {"ann.tovu2b", "compact zoo"},
                          {"ann-prog.txt", "progress"},
                          {"ann-img-1.png", "picture"}};

// "ann", who has played, and "bob", who has not yet, before each change.
const Outcome kBefore = {{"ann", "bob"}, kAnnsFiles};

struct ProfileChange
{
    const char* what;
    bool (*change)(PlayerNames* names);
    Outcome after;
};

const ProfileChange CHANGES[] = {
    {"NewProfile",
     [](PlayerNames* names) {
         names->AddName("cat");
         return names->Save();
     },
     {{"ann", "bob", "cat"}, kAnnsFiles}},
    // The pictures keep their old name.
    {"Rename",
     [](PlayerNames* names) { return names->RenameName("ann", "bea"); },
     {{"bea", "bob"},
      {{"bea.tovu2", "zoo"}, {"bea.tovu2b", "compact zoo"}, {"bea-prog.txt", "progress"}, {"ann-img-1.png", "picture"}}}},
    {"Delete",
     [](PlayerNames* names) { return names->RemoveName("ann"); },
     {{"bob"}, {{"ann-img-1.png", "picture"}}}},
};

void PrintTo(const ProfileChange& change, std::ostream* out) { *out << change.what; }

// The change made in a child that ends, as if killed, after that many steps: its wait status;
// it exits with 3 when the change ran to its end first, 4 when the change failed.
int CutOffAfter(const ProfileChange& change, const int steps)
{
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        PlayerNames::Instance()->Load();
        g_exitAfterSteps = steps;
        _exit(change.change(PlayerNames::Instance()) ? 3 : 4);
    }
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return -1;
    }
    return status;
}

// The save folder the changes are made in, the game's hook installed.
class ProfileFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        // Named first: the folder must be set before the save folder is looked up.
        const std::string folder = SaveFolder().Path().string() + "/";
        ASSERT_EQ(GetSaveDir(), folder);
        PlayerNames::Instance()->SetEditDeleteHook(new PetPlayerNameEditDelete);
    }
    void TearDown() override { PlayerNames::Instance()->SetEditDeleteHook(nullptr); }

    // The save folder as it is before each change: the names file's bytes.
    static std::string SetBefore()
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(SaveFolder().Path())) {
            fs::remove_all(entry.path());
        }
        for (const auto& [name, bytes] : kBefore.files) {
            SaveFolder().Write(name, bytes);
        }
        // bob was made by the player and has no file yet.
        SaveFolder().Write("playernames.cfg", "// File version\n11\n\n2\nann\nbob\n-1\n" +
                                                  std::to_string(MadeNameMark("bob")) + "\n");
        return SaveFolder().Read("playernames.cfg");
    }

    // Loads the list as a screen does, its console kept out of the log.
    static void Load()
    {
        testing::internal::CaptureStdout();
        PlayerNames::Instance()->Load();
        testing::internal::GetCapturedStdout();
    }
};

class ProfileSaveKill : public ProfileFolder, public testing::WithParamInterface<ProfileChange>
{
};

} // namespace

TEST_P(ProfileSaveKill, LeavesTheOldOrTheNewProfilesWhole)
{
    const ProfileChange& c = GetParam();
    SetBefore();
    Load();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(c.change(PlayerNames::Instance()));
    testing::internal::GetCapturedStdout();
    const std::string newNames = SaveFolder().Read("playernames.cfg");
    ASSERT_EQ(ProfileFiles(), c.after.files);

    bool finished = false;
    for (int steps = 1; !finished && steps < 50; ++steps) {
        const std::string when = "after " + std::to_string(steps) + " steps";
        const std::string oldNames = SetBefore();
        const int status = CutOffAfter(c, steps);
        ASSERT_TRUE(WIFEXITED(status)) << when;
        ASSERT_NE(WEXITSTATUS(status), 4) << when;
        finished = WEXITSTATUS(status) == 3;

        const std::string names = SaveFolder().Read("playernames.cfg");
        EXPECT_TRUE(names == oldNames || names == newNames) << when << ":\n" << names;
        if (ChangeRecordStands() && std::string(c.what) == "Delete") {
            Files annsFiles = AnnsFilesAside();
            for (const auto& [name, bytes] : ProfileFiles()) {
                annsFiles[name] = bytes;
            }
            EXPECT_EQ(annsFiles, kAnnsFiles) << when << ": every file of ann's in place or aside";
        }
        Load();
        EXPECT_FALSE(fs::exists(SaveFolder().Path() / "deleting")) << when << ": what was aside is gone";
        const Outcome now = {Listed(), ProfileFiles()};
        const bool isOld = now.names == kBefore.names && now.files == kBefore.files;
        const bool isNew = now.names == c.after.names && now.files == c.after.files;
        std::string listed;
        for (const std::string& name : now.names) {
            listed += " " + name;
        }
        std::string files;
        for (const auto& [name, bytes] : now.files) {
            files += " " + name;
        }
        EXPECT_TRUE(isOld || isNew) << when << ": listed" << listed << "; files" << files;
        if (finished) {
            EXPECT_TRUE(isNew) << when << ": the change ran to its end";
        }
    }
    EXPECT_TRUE(finished);
}

// The record of a delete cut short found damaged at the next start (a flipped bit): the delete
// is dropped, and the profile must then be there whole, not half removed.
class ProfileDeleteKill : public ProfileSaveKill
{
};

TEST_P(ProfileDeleteKill, ARecordFoundDamagedAfterTheKillLeavesTheProfileWhole)
{
    const ProfileChange& c = GetParam();
    bool finished = false;
    for (int steps = 1; !finished && steps < 50; ++steps) {
        const std::string when = "after " + std::to_string(steps) + " steps";
        SetBefore();
        const int status = CutOffAfter(c, steps);
        ASSERT_TRUE(WIFEXITED(status)) << when;
        finished = WEXITSTATUS(status) == 3;
        const bool damaged = ChangeRecordStands();
        if (damaged) {
            std::string record = SaveFolder().Read("playernames-change.cfg");
            record[record.size() - 2] ^= 1;
            SaveFolder().Write("playernames-change.cfg", record);
        }
        Load();
        const Outcome now = {Listed(), ProfileFiles()};
        if (damaged) {
            // The list may hold the change already: the profile is listed again, whole.
            EXPECT_EQ(now.files, kBefore.files) << when;
            EXPECT_NE(std::find(now.names.begin(), now.names.end(), "ann"), now.names.end()) << when;
        } else {
            const bool isOld = now.names == kBefore.names && now.files == kBefore.files;
            const bool isNew = now.names == c.after.names && now.files == c.after.files;
            EXPECT_TRUE(isOld || isNew) << when;
        }
        EXPECT_FALSE(fs::exists(SaveFolder().Path() / "deleting")) << when;
    }
    EXPECT_TRUE(finished);
}

// A link in place of a folder of the backups, to a folder outside holding files of its own.
struct LinkPlace
{
    const char* what;
    const char* path;  // under the save folder
};

const LinkPlace LINK_PLACES[] = {
    {"Backups", "backups"},
    {"PlayersBackups", "backups/ann"},
    {"ABackup", "backups/ann/1800000000-60"},
};

class ProfileLinkKill : public ProfileFolder, public testing::WithParamInterface<std::tuple<ProfileChange, LinkPlace>>
{
protected:
    static const TovuTest::TempDir& Outside()
    {
        static const TovuTest::TempDir outside;
        return outside;
    }
    static Files OutsideFiles()
    {
        Files files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Outside().Path())) {
            files[fs::relative(entry.path(), Outside().Path()).string()] =
                entry.is_regular_file() ? Outside().Read(fs::relative(entry.path(), Outside().Path()).string()) : "(folder)";
        }
        return files;
    }
    // SetBefore with the link in its place and the outside as it was.
    static void SetBeforeWithLink(const LinkPlace& place)
    {
        SetBefore();
        for (const fs::directory_entry& entry : fs::directory_iterator(Outside().Path())) {
            fs::remove_all(entry.path());
        }
        Outside().Write("ann/1800000000-60/zoo.tovu2", "a zoo outside");
        Outside().Write("ann/1800000000-60/prog.txt", "its progress");
        const fs::path link = SaveFolder().Path() / place.path;
        fs::create_directories(link.parent_path());
        const fs::path target = std::string(place.path) == "backups" ? Outside().Path()
                                : std::string(place.path) == "backups/ann" ? Outside().Path() / "ann"
                                                                           : Outside().Path() / "ann" / "1800000000-60";
        fs::create_directory_symlink(target, link);
    }
};

// A rename or a delete cut off after any step, and the next load's finish, neither move nor
// remove anything outside the save folder through a link in place of the backups' folders.
TEST_P(ProfileLinkKill, NothingOutsideIsMovedOrRemoved)
{
    const ProfileChange& c = std::get<0>(GetParam());
    const LinkPlace& place = std::get<1>(GetParam());
    bool finished = false;
    for (int steps = 1; !finished && steps < 50; ++steps) {
        const std::string when = "after " + std::to_string(steps) + " steps";
        SetBeforeWithLink(place);
        const Files outside = OutsideFiles();
        const int status = CutOffAfter(c, steps);
        ASSERT_TRUE(WIFEXITED(status)) << when;
        ASSERT_NE(WEXITSTATUS(status), 4) << when;
        finished = WEXITSTATUS(status) == 3;
        Load();
        EXPECT_EQ(OutsideFiles(), outside) << when;
        const Outcome now = {Listed(), ProfileFiles()};
        const bool isOld = now.names == kBefore.names && now.files == kBefore.files;
        const bool isNew = now.names == c.after.names && now.files == c.after.files;
        EXPECT_TRUE(isOld || isNew) << when;
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_TRUE(finished);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileLinkKill, testing::Combine(testing::Values(CHANGES[1], CHANGES[2]), testing::ValuesIn(LINK_PLACES)),
                         [](const testing::TestParamInfo<std::tuple<ProfileChange, LinkPlace>>& info) {
                             return std::string(std::get<0>(info.param).what) + std::get<1>(info.param).what;
                         });

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileSaveKill, testing::ValuesIn(CHANGES),
                         [](const testing::TestParamInfo<ProfileChange>& info) { return std::string(info.param.what); });

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileDeleteKill, testing::Values(CHANGES[2]),
                         [](const testing::TestParamInfo<ProfileChange>& info) { return std::string(info.param.what); });
