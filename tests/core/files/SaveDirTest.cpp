/*
 * Checks where the user data folder and the save directory are looked for, and how folders are
 * made and files moved, on real files under a temporary directory. Environment variables are set
 * for a scope before each lookup. GetSaveDir keeps its first answer for the life of the process,
 * so TOVU_SAVE_DIR must be set before anything in the process asks for it.
 */
#include "core/files/File.h"
#include "core/files/SaveDir.h"
#include "platform/UserFolder.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace Tovu;
using TovuTest::ScopedEnv;
using TovuTest::TempDir;

namespace
{

// A path that can't be read gives 0, which no expected mode here equals, so a missing folder fails
// the check. The mask keeps set-user, set-group and sticky beside the permission bits, so 0700
// also means that none of those three is set.
unsigned Mode(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

} // namespace

TEST(UserFolder, FollowsXdgDataHomeElseHome)
{
    struct Case { const char* xdg; const char* home; bool found; std::string path; };
    // A trailing slash is dropped, and a relative or empty XDG_DATA_HOME counts as unset, which
    // leads to HOME plus .local/share.
    const Case cases[] = {
        {"/x/data/", "/home/p", true, "/x/data"},
        {"relative/data", "/home/p", true, "/home/p/.local/share"},
        {nullptr, "/home/p", true, "/home/p/.local/share"},
        {"", "/home/p", true, "/home/p/.local/share"},
        {nullptr, nullptr, false, ""},
    };
    for (const Case& c : cases) {
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        const ScopedEnv home("HOME", c.home);
        std::string path;
        EXPECT_EQ(Os::GetUserDataFolder(&path), c.found) << (c.xdg ? c.xdg : "(unset)");
        if (c.found) {
            EXPECT_EQ(path, c.path);
        }
    }
}

TEST(UserFolder, MakeFoldersCreatesParentsPrivately)
{
    TempDir dir;
    const std::string deep = dir.File("a/b/Tovu Critterden");
    ASSERT_TRUE(Os::MakeFolders(deep));
    EXPECT_EQ(Mode(deep), 0700u);
    EXPECT_EQ(Mode(dir.File("a")), 0700u);
    EXPECT_TRUE(Os::MakeFolders(deep));  // already there
    dir.Write("file", "x");
    // A plain file blocks the path both as a parent and as the last part.
    EXPECT_FALSE(Os::MakeFolders(dir.File("file/sub")));
    EXPECT_FALSE(Os::MakeFolders(dir.File("file")));
}

TEST(SaveDir, FoundOnceAndCreated)
{
    TempDir dir;
    const ScopedEnv save("TOVU_SAVE_DIR", dir.File("nested/save").c_str());
    const std::string first = GetSaveDir();
    EXPECT_EQ(first, dir.File("nested/save") + "/");
    EXPECT_TRUE(std::filesystem::is_directory(first));
    EXPECT_EQ(Mode(dir.File("nested/save")), 0700u);
    const ScopedEnv moved("TOVU_SAVE_DIR", "/elsewhere");
    EXPECT_EQ(GetSaveDir(), first);
}

TEST(SaveDir, MovingAFileNeverReplacesOne)
{
    TempDir dir;
    dir.Write("ann.tovu2", "ann's zoo");
    dir.Write("bea.tovu2", "bea's zoo");
    struct Case
    {
        const char* from;
        const char* to;
        int result;
    };
    // The order matters: the refused move onto bea.tovu2 must leave ann.tovu2 in place for the
    // third case to move. The results are 0 for no source, 2 for a taken target and 1 for a move.
    const Case cases[] = {
        {"missing.tovu2", "new.tovu2", 0},
        {"ann.tovu2", "bea.tovu2", 2},
        {"ann.tovu2", "cat.tovu2", 1},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(MoveFileNoReplace(dir.File(c.from), dir.File(c.to)), c.result) << c.from << " " << c.to;
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(console.find("Couldn't move") != std::string::npos, c.result == 2) << console;
    }
    EXPECT_EQ(dir.Read("bea.tovu2"), "bea's zoo");
    EXPECT_EQ(dir.Read("cat.tovu2"), "ann's zoo");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "ann.tovu2"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "new.tovu2"));
}

TEST(SaveDir, MakeDirCreatesOneFolderOnce)
{
    TempDir dir;
    EXPECT_TRUE(MakeDir(dir.File("one")));
    EXPECT_FALSE(MakeDir(dir.File("one")));
    // The parent "two" doesn't exist, and MakeDir makes no parents, unlike Os::MakeFolders.
    EXPECT_FALSE(MakeDir(dir.File("two/three")));
}
