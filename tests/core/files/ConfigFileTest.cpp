/*
 * Checks the settings file from the splitting of one line up to saving and loading whole files.
 * The fixture points the file root at a temporary folder, so the names given to Load and Save
 * resolve there and the tests can write or read the same files directly. Most tests compare the
 * whole map of values, which also reveals entries that should not exist. Failures are judged by
 * the return value, the text on standard output and what is left of the earlier data.
 */
#include "core/files/ConfigFile.h"
#include "core/files/File.h"
#include "core/files/Tokeniser.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

using namespace Tovu;
using TovuTest::TempDir;

namespace
{

class ConfigFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The root is shared by the whole process, so the old one is kept and put back in
        // TearDown; otherwise later tests would look in a folder that is gone.
        m_savedRoot = File::GetRoot();
        File::SetRoot(m_dir.Path().string(), "/");
    }
    void TearDown() override { File::SetRoot(m_savedRoot, "/"); }

    TempDir m_dir;
    std::string m_savedRoot;
};

} // namespace

TEST(Tokeniser, SplitsAtTheFirstBlankOrColon)
{
    struct Case { std::string line; bool ok; std::string token; std::string rest; };
    // Blanks around a colon belong to the separator, so "  speed  :  2.5" splits like "speed 2.5".
    // A colon in front gives an empty token, a lone colon is itself the token, and a blank line
    // gives none.
    const Case cases[] = {
        {"speed 2.5", true, "speed", "2.5"},
        {"speed:2.5", true, "speed", "2.5"},
        {"  speed  :  2.5 \r\n", true, "speed", "2.5"},
        {"speed", true, "speed", ""},
        {"title a b", true, "title", "a b"},
        {":x", true, "", "x"},
        {":", true, ":", ""},
        {"   ", false, "", ""},
    };
    const Tokeniser tokeniser;
    for (const Case& c : cases) {
        // Tokenise cuts the token off the line and leaves the rest in it, so it works on a copy
        // and the case stays intact for the messages.
        std::string line = c.line;
        std::string token;
        EXPECT_EQ(tokeniser.Tokenise(&line, &token), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(token, c.token) << c.line;
            EXPECT_EQ(line, c.rest) << c.line;
        }
    }
    std::string token;
    EXPECT_FALSE(tokeniser.Tokenise(nullptr, &token));
}

TEST_F(ConfigFileTest, SaveThenLoadGivesTheSameMap)
{
    ConfigFile config;
    config.SetValue("glue", "y");
    config.SetValue("title", "two words");
    config.SetValue("empty", "");
    config.SetValue("check", "1234");  // no checksum: just another key
    // An entry with an empty key is dropped, as the saved text below shows.
    config.SetValue("", "ignored");
    ASSERT_TRUE(config.Save("game.cfg"));
    // Entries come out in key order, not in the order they were set. An empty value leaves the key
    // and a blank, which loads back as an empty value.
    EXPECT_EQ(m_dir.Read("game.cfg"),
              "// File version\n11\n\ncheck 1234\nempty \nglue y\ntitle two words\n");

    ConfigFile loaded;
    ASSERT_TRUE(loaded.Load("game.cfg"));
    EXPECT_EQ(loaded.GetValues(), config.GetValues());
    EXPECT_EQ(loaded.GetValue("absent"), "");
}

// A line end inside an entry would become entries of its own on the next load.
TEST_F(ConfigFileTest, LineEndsInAnEntryAreRefusedAndTheOldValueKept)
{
    const struct
    {
        const char* key;
        std::string value;
    } cases[] = {
        {"name", "x\nfullscreen n"},
        {"name", "x\rfullscreen n"},
        {"name", "trailing\n"},
        {"name", "\r\n"},
        {"name\nfullscreen", "n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ConfigFile config;
        ASSERT_TRUE(config.SetValue("name", "old"));
        testing::internal::CaptureStdout();
        EXPECT_FALSE(config.SetValue(c.key, c.value));
        // The search ends at "name", so it also matches the last case, where the line end is in
        // the key itself.
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Refused a setting holding a line end: name"),
                  std::string::npos);
        EXPECT_EQ(config.GetValues(), (std::map<std::string, std::string>{{"name", "old"}}));
        // The round trip shows that no "fullscreen" entry has slipped into the file.
        ASSERT_TRUE(config.Save("gs.cfg"));
        ConfigFile loaded;
        ASSERT_TRUE(loaded.Load("gs.cfg"));
        EXPECT_EQ(loaded.GetValues(), config.GetValues());
    }
    // Other control bytes stay on their line and are kept.
    ConfigFile config;
    EXPECT_TRUE(config.SetValue("name", "a\tb\x01"));
    EXPECT_EQ(config.GetValue("name"), "a\tb\x01");
}

TEST_F(ConfigFileTest, LoadReadsWhatAPersonWrites)
{
    // Covers Windows line ends, a comment, a colon and extra blanks. The line ":x" has an empty
    // key and adds nothing, and of the two speed lines the later one wins, so 3 replaces 2.5.
    m_dir.Write("a.cfg", "// File version\r\n11\r\n\r\n// comment\r\nspeed: 2.5\r\n:x\r\n  gap   yes  \r\nspeed 3\r\n");
    ConfigFile config;
    ASSERT_TRUE(config.Load("a.cfg"));
    EXPECT_EQ(config.GetValues(), (std::map<std::string, std::string>{{"gap", "yes"}, {"speed", "3"}}));

    // A file without its version line is not a settings file: nothing of it is taken.
    m_dir.Write("b.cfg", "first 1\nsecond 2\n");
    ConfigFile noVersion;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(noVersion.Load("b.cfg"));
    const std::string output = testing::internal::GetCapturedStdout();
    // The first line is already taken as the place of the version number, and "first" is not a
    // number.
    EXPECT_EQ(output, "b.cfg, Line 1: \nExpected number\n");
    EXPECT_TRUE(noVersion.GetValues().empty());
}

TEST_F(ConfigFileTest, LoadingTwoFilesGivesTheUnion)
{
    m_dir.Write("one.cfg", "// File version\n11\n\na 1\nb 2\n");
    m_dir.Write("two.cfg", "// File version\n11\n\nb 3\nc 4\n");
    ConfigFile config;
    ASSERT_TRUE(config.Load("one.cfg"));
    ASSERT_TRUE(config.Load("two.cfg"));
    // Load adds to what is there and overwrites equal keys: b was 1 or 2 in turn with a, and ends
    // as 3 from the second file.
    EXPECT_EQ(config.GetValues(), (std::map<std::string, std::string>{{"a", "1"}, {"b", "3"}, {"c", "4"}}));
    config.Erase("b");
    // An erased key reads as the empty string, just like one that was never set.
    EXPECT_EQ(config.GetValue("b"), "");
    config.Clear();
    EXPECT_TRUE(config.GetValues().empty());
}

TEST_F(ConfigFileTest, LoadFailures)
{
    ConfigFile config;
    config.SetValue("kept", "1");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(config.Load("missing.cfg"));
    // A missing file fails silently, unlike a damaged one, which is reported below.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    m_dir.Write("empty.cfg", "// File version\n\n");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(config.Load("empty.cfg"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Unexpected end of file, wanted integer."),
              std::string::npos);
    // A failed load leaves the values set before it in place.
    EXPECT_EQ(config.GetValue("kept"), "1");
}

TEST_F(ConfigFileTest, FailedSaveIsReportedAndKeepsTheOldFile)
{
    const std::string old = "// File version\n11\n\nsound 0.5\n";
    m_dir.Write("gs.cfg", old);
    ConfigFile config;
    // Each entry takes at least 46 bytes, so 500 of them need over 23000, far more than the 4096
    // allowed below.
    for (int i = 0; i < 500; ++i) {
        config.SetValue("key" + std::to_string(i), std::string(40, 'v'));
    }
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that Save can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, since a process without privileges could not raise its hard
    // limit again.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStdout();
    const bool savedOk = config.Save("gs.cfg");
    const std::string output = testing::internal::GetCapturedStdout();
    // The limit and the signal handling apply to the whole process, so both are restored before
    // the checks and the later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(savedOk);
    EXPECT_NE(output.find("gs.cfg, Line "), std::string::npos) << output;
    // The old content must survive a save that breaks off partway, so Save cannot simply empty the
    // target and write into it.
    EXPECT_EQ(m_dir.Read("gs.cfg"), old);

    // A folder that does not exist cannot be written either.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(config.Save("no-such-folder/gs.cfg"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "no-such-folder/gs.cfg, Line 0: \nCouldn't open config file for writing.\n");
}
