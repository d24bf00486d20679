/*
 * Checks how the settings file gs.cfg and the player records come through loading, saving and
 * damage. The fixture points the save folder at a temporary one through TOVU_SAVE_DIR, empties it
 * before each test and names the settings file, which has to happen before Load() or Save(). Tests
 * then plant raw bytes with WriteSaved(), run the state and compare the bytes that Saved() reads
 * back. Some load again with a second GameState, which shows what is on disk rather than in
 * memory. The last test loads player records from memory, without the fixture.
 */
#include "core/files/File.h"
#include "core/state/GameState.h"
#include "core/state/PlayerInfo.h"
#include "core/files/FileImplMem.h"
#include "core/files/SaveDir.h"

#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tovu;
using TovuTest::TempDir;

namespace
{

// The save folder is found once per process: every test of this file shares one, emptied
// before each test.
const TempDir& SaveFolder()
{
    static const TempDir dir;
    // Set once, after dir exists, since statics in a function are initialised in order on the
    // first call. The last argument of setenv() replaces a value from outside, so a developer's
    // own folder is not used.
    static const bool set = setenv("TOVU_SAVE_DIR", dir.File("save").c_str(), 1) == 0;
    (void)set;
    return dir;
}

class GameStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedRoot = File::GetRoot();
        File::SetRoot("./data/", "/");
        // Named first: the folder must be set before the save folder is looked up, whatever order
        // a compiler evaluates the two sides in.
        const std::string folder = SaveFolder().File("save") + "/";
        // Has to stay a fatal check in front of the loop: the loop deletes everything in the save
        // folder, and if that were another folder than the temporary one, its files would be lost.
        ASSERT_EQ(GetSaveDir(), folder);
        for (const auto& entry : std::filesystem::directory_iterator(GetSaveDir())) {
            std::filesystem::remove_all(entry.path());
        }
        m_state.SetFileName("gs.cfg");
    }
    void TearDown() override { File::SetRoot(m_savedRoot, "/"); }

    std::string Saved(const std::string& name) const { return SaveFolder().Read("save/" + name); }
    void WriteSaved(const std::string& name, const std::string& bytes) const { SaveFolder().Write("save/" + name, bytes); }

    GameState m_state;
    std::string m_savedRoot;
};

// A record whose own data cannot be saved.
class FailingRecord : public PlayerInfo
{
public:
    FailingRecord() : PlayerInfo(9, "broken") {}
    bool Save(File* file) override { return PlayerInfo::Save(file) && false; }
};

// The state must hold more than 2048 bytes to save, or the limit is never reached.
bool SaveUnderFileSizeLimit(GameState* state)
{
    const TovuTest::FileSizeLimit limit(2048);
    testing::internal::CaptureStdout();
    const bool ok = state->Save();
    testing::internal::GetCapturedStdout();
    return ok;
}

} // namespace

TEST_F(GameStateTest, FirstStartWritesTheDefaults)
{
    // False because there was no file, yet the state is usable: Load() has filled in the defaults
    // and written them out.
    EXPECT_FALSE(m_state.Load());
    EXPECT_EQ(Saved("gs.cfg"), "// File version\n11\n\nfullscreen y\nmusic 1.000000\nsound 1.000000\n");
    EXPECT_EQ(m_state.GetValue("fullscreen"), "y");
    EXPECT_EQ(m_state.GetFloat("music"), 1.0f);
    EXPECT_EQ(m_state.GetValue("server"), "");
    EXPECT_EQ(File::GetRoot(), "./data/");
}

TEST_F(GameStateTest, LoadKeepsEveryKeyAndSavesChanges)
{
    WriteSaved("gs.cfg", "// File version\n11\n\ncheck 77\nfullscreen n\nserver http://example.test/cgi-bin/\nsound 0.25\n");
    ASSERT_TRUE(m_state.Load());
    EXPECT_EQ(m_state.GetValue("fullscreen"), "n");
    EXPECT_EQ(m_state.GetFloat("sound"), 0.25f);
    EXPECT_EQ(m_state.GetFloat("absent"), 0.0f);

    EXPECT_TRUE(m_state.SetValue("sound", "0.500000", true));
    EXPECT_EQ(Saved("gs.cfg"),
              "// File version\n11\n\ncheck 77\nfullscreen n\nserver http://example.test/cgi-bin/\nsound 0.500000\n");
    // The last argument decides whether the file is written at once: with false the new value
    // stays in memory and the file still says n.
    EXPECT_TRUE(m_state.SetValue("fullscreen", "y", false));
    EXPECT_NE(Saved("gs.cfg").find("fullscreen n"), std::string::npos);
}

// Damage the settings file may take: each keeps the entries that read well, a copy of the
// damaged bytes beside it and a file that loads whole at the next start.
TEST_F(GameStateTest, DamagedFileKeepsWhatReadsWellAndACopy)
{
    const std::string entries = "fullscreen n\nmusic 0.250000\nserver http://zoo.test/cgi-bin/\n";
    // The byte order mark of little-endian UTF-16; the loop then puts a zero byte after each
    // character, so f becomes 66 00.
    std::string utf16 = "\xff\xfe";
    for (const char c : "// File version\n11\n\n" + entries) {
        utf16 += std::string(1, c) + '\0';
    }
    struct Case {
        const char* what;
        std::string bytes;
        const char* music;
        const char* server;
    };
    // Where entries follow the damage, their music of 0.250000 differs from the default 1.000000,
    // so a recovered value cannot be mistaken for a default. Only the last case has no entries and
    // ends with the defaults. A zero byte is added as a char, since a C string would stop at it.
    const Case cases[] = {
        {"letter in the version", "// File version\nx1\n\n" + entries, "0.250000", "http://zoo.test/cgi-bin/"},
        {"NUL in the version", std::string("// File version\n1") + '\0' + "1\n\n" + entries, "0.250000", "http://zoo.test/cgi-bin/"},
        {"no version line", entries, "0.250000", "http://zoo.test/cgi-bin/"},
        {"UTF-16", utf16, "0.250000", "http://zoo.test/cgi-bin/"},
        {"long line before the entries", "// File version\n11\n\n" + std::string(1200, 'x') + "\n" + entries,
         "0.250000", "http://zoo.test/cgi-bin/"},
        {"NUL in an entry", std::string("// File version\n11\n\nfull") + '\0' + "screen y\n" + entries, "0.250000", "http://zoo.test/cgi-bin/"},
        {"cut inside the first line", "// File vers", "1.000000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy left by the case before would push this one to gs.cfg.bad2, and the comparison
        // below would read old bytes.
        std::filesystem::remove(GetSaveDir() + "gs.cfg.bad");
        WriteSaved("gs.cfg", c.bytes);
        GameState state;
        state.SetFileName("gs.cfg");
        testing::internal::CaptureStdout();
        state.Load();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(state.GetValue("music"), c.music);
        EXPECT_EQ(state.GetValue("server"), c.server);
        EXPECT_EQ(Saved("gs.cfg.bad"), c.bytes);
        // Written again whole: the next start finds nothing to keep aside.
        GameState next;
        next.SetFileName("gs.cfg");
        // True means an undamaged file. gs.cfg.bad is still there, so another copy would have been
        // named gs.cfg.bad2.
        EXPECT_TRUE(next.Load());
        EXPECT_EQ(next.GetValue("music"), c.music);
        EXPECT_FALSE(std::filesystem::exists(GetSaveDir() + "gs.cfg.bad2"));
    }
}

// A number the game cannot use is damage as an unreadable line is: the default takes its place
// (for autosave, by leaving it out), the file is kept aside and the player told.
TEST_F(GameStateTest, ANumberOutOfItsRangeIsDamage)
{
    struct Case {
        const char* what;
        const char* line;
        const char* key;
        const char* value;  // after the load; "" when left out
        bool damaged;
    };
    // A nan compares false with any bound, so a plain below-or-above test would let it through;
    // 1e39 is beyond the largest float, about 3.4e38. Values in range keep their spelling: 0.5 is
    // not rewritten as 0.500000.
    const Case cases[] = {
        {"music past the full volume", "music 2147483647", "music", "1.000000", true},
        {"sound below none", "sound -1", "sound", "1.000000", true},
        {"endless music", "music inf", "music", "1.000000", true},
        {"music that is no number", "music nan", "music", "1.000000", true},
        {"autosave before it began", "autosave-minutes -5", "autosave-minutes", "", true},
        {"autosave past a float", "autosave-minutes 1e39", "autosave-minutes", "", true},
        {"half the music", "music 0.5", "music", "0.5", false},
        {"autosave off", "autosave-minutes 0", "autosave-minutes", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(GetSaveDir() + "gs.cfg.bad");
        const std::string bytes = std::string("// File version\n11\n\nfullscreen n\n") + c.line + "\n";
        WriteSaved("gs.cfg", bytes);
        GameState state;
        state.SetFileName("gs.cfg");
        testing::internal::CaptureStdout();
        state.Load();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(state.GetValue(c.key), c.value);
        EXPECT_EQ(state.GetValue("fullscreen"), "n");
        EXPECT_EQ(state.GetLoadReport().find("gs.cfg was damaged") != std::string::npos, c.damaged) << state.GetLoadReport();
        EXPECT_EQ(std::filesystem::exists(GetSaveDir() + "gs.cfg.bad"), c.damaged);
        if (c.damaged) {
            EXPECT_EQ(Saved("gs.cfg.bad"), bytes);
        }
    }
}

// A settings file of hundreds of megabytes (a sparse one costs nothing to make) is damage too:
// what is kept aside of it is bounded, and the report says it was cut.
TEST_F(GameStateTest, AHugeDamagedFileIsKeptAsideOnlyInPart)
{
    WriteSaved("gs.cfg", "// File version\nx1\n\nmusic 0.5\n");
    // Grows the file to 314572800 bytes, with zero bytes after the music line, which itself stays
    // readable.
    std::filesystem::resize_file(GetSaveDir() + "gs.cfg", 300LL << 20);
    testing::internal::CaptureStdout();
    m_state.Load();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::filesystem::file_size(GetSaveDir() + "gs.cfg.bad"), static_cast<std::uintmax_t>(MAX_KEPT_ASIDE_BYTES));
    EXPECT_NE(m_state.GetLoadReport().find("only its first 4 MB"), std::string::npos) << m_state.GetLoadReport();
    EXPECT_EQ(m_state.GetValue("music"), "0.5");
}

// A folder or a FIFO where the settings should be: never read (a FIFO would hang the start),
// never replaced, and told.
TEST_F(GameStateTest, WhatIsNotARegularFileIsToldAndLeftWithTheDefaultsInMemory)
{
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "fifo" : "folder");
        // Clears the folder of the first round; mkfifo() fails when the name is taken.
        std::filesystem::remove_all(GetSaveDir() + "gs.cfg");
        if (fifo) {
            ASSERT_EQ(mkfifo((GetSaveDir() + "gs.cfg").c_str(), 0600), 0);
        } else {
            std::filesystem::create_directory(GetSaveDir() + "gs.cfg");
        }
        GameState state;
        state.SetFileName("gs.cfg");
        // Opening a FIFO to read waits for a writer, and none comes. If Load() did that, the alarm
        // would end the process after 20 seconds; alarm(0) below cancels it so that later tests
        // are not killed.
        alarm(20);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(state.Load());
        testing::internal::GetCapturedStdout();
        alarm(0);
        EXPECT_EQ(state.GetValue("fullscreen"), "y");
        EXPECT_NE(state.GetLoadReport().find("gs.cfg is not a regular file"), std::string::npos) << state.GetLoadReport();
        EXPECT_EQ(std::filesystem::status(GetSaveDir() + "gs.cfg").type(),
                  fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
    }
}

TEST_F(GameStateTest, SecondDamagedFileIsKeptBesideTheFirst)
{
    WriteSaved("gs.cfg", "// File version\nx1\n\nmusic 0.5\n");
    m_state.Load();
    WriteSaved("gs.cfg", "// File version\nx2\n\nmusic 0.25\n");
    // The first load has written gs.cfg anew and kept x1 in gs.cfg.bad. The second damage has to
    // take another name, or the older copy would be lost.
    GameState again;
    again.SetFileName("gs.cfg");
    again.Load();
    EXPECT_EQ(Saved("gs.cfg.bad"), "// File version\nx1\n\nmusic 0.5\n");
    EXPECT_EQ(Saved("gs.cfg.bad2"), "// File version\nx2\n\nmusic 0.25\n");
    EXPECT_EQ(again.GetValue("music"), "0.25");
}

TEST_F(GameStateTest, PlayerRecordsAreWrittenIntoTheSaveFolder)
{
    m_state.AddPlayerInfo(new PlayerInfo(4, "ann", {.first = true}));
    m_state.AddPlayerInfo(new PlayerInfo(5, "bob", {.second = true}));
    ASSERT_EQ(m_state.GetNumPlayerInfos(), 2);
    EXPECT_EQ(m_state.GetPlayerInfo(1)->GetName(), "bob");
    EXPECT_EQ(m_state.GetPlayerInfo(2), nullptr);
    ASSERT_TRUE(m_state.Save());
    // The number in the file name is the index, not the id: ann has id 4 but lands in
    // playerinfo-0.txt. After the version come the id and the two flags; the name is not stored.
    EXPECT_EQ(Saved("playerinfo-0.txt"), "// File version\n11\n\n4\n1\n0\n");
    EXPECT_EQ(Saved("playerinfo-1.txt"), "// File version\n11\n\n5\n0\n1\n");
    m_state.ClearPlayerInfos();
    EXPECT_EQ(m_state.GetNumPlayerInfos(), 0);
}

TEST_F(GameStateTest, MissingRecordIsRefusedAndTheSaveGoesOn)
{
    ASSERT_TRUE(m_state.AddPlayerInfo(new PlayerInfo(4, "ann", {.first = true})));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_state.AddPlayerInfo(nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Refused a missing player record.\n");
    EXPECT_EQ(m_state.GetNumPlayerInfos(), 1);
    ASSERT_TRUE(m_state.Save());
    EXPECT_EQ(Saved("playerinfo-0.txt"), "// File version\n11\n\n4\n1\n0\n");
    EXPECT_FALSE(std::filesystem::exists(GetSaveDir() + "playerinfo-1.txt"));
}

TEST_F(GameStateTest, ValueWithALineEndIsNotSaved)
{
    ASSERT_TRUE(m_state.SetValue("server", "http://example.test/", true));
    testing::internal::CaptureStdout();
    // Written as it stands, the value would add a line of its own, and the next load would take
    // fullscreen n from it.
    EXPECT_FALSE(m_state.SetValue("server", "x\nfullscreen n", true));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Saved("gs.cfg"), "// File version\n11\n\nserver http://example.test/\n");
    GameState reloaded;
    reloaded.SetFileName("gs.cfg");
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetValue("server"), "http://example.test/");
    // A file that loads whole is not topped up with defaults: a key it lacks reads as an empty
    // string.
    EXPECT_EQ(reloaded.GetValue("fullscreen"), "");
}

TEST_F(GameStateTest, RecordThatFailsStopsTheSave)
{
    m_state.AddPlayerInfo(new FailingRecord);
    m_state.AddPlayerInfo(new PlayerInfo(5, "bob", {.second = true}));
    EXPECT_FALSE(m_state.Save());
    // Neither the failed record nor the good one after it may leave a file.
    EXPECT_FALSE(std::filesystem::exists(GetSaveDir() + "playerinfo-0.txt"));
    EXPECT_FALSE(std::filesystem::exists(GetSaveDir() + "playerinfo-1.txt"));
}

TEST_F(GameStateTest, SaveThatFailsHalfWayKeepsTheOldFile)
{
    const std::string old = "// File version\n11\n\nfullscreen n\n";
    WriteSaved("gs.cfg", old);
    ASSERT_TRUE(m_state.Load());
    // False keeps this in memory only. The 4000 characters make the next save run into the limit
    // of 2048 bytes part of the way through.
    m_state.SetValue("server", std::string(4000, 's'), false);
    EXPECT_FALSE(SaveUnderFileSizeLimit(&m_state));
    EXPECT_EQ(Saved("gs.cfg"), old);
    EXPECT_FALSE(std::filesystem::exists(GetSaveDir() + "gs.cfg.tmp"));
}

TEST(PlayerInfo, LoadKeepsTheLowByteOfEachFlag)
{
    File file(true, File::IMPL_MEM);
    // The header is read when the file opens, so the record starts at 12. The flag 257 is 256 + 1,
    // and its low byte is 1.
    file.GetMemImpl()->SetBuffer("// File version\n11\n\n12\n257\n1\n");
    ASSERT_TRUE(file.OpenRead("playerinfo-0.txt"));
    PlayerInfo record(0, "ann");
    ASSERT_TRUE(record.Load(&file));
    EXPECT_EQ(record.GetId(), 12);
    EXPECT_EQ(record.GetFirstFlag(), 1);
    EXPECT_EQ(record.GetSecondFlag(), 1);

    File shortFile(false, File::IMPL_MEM);
    shortFile.GetMemImpl()->SetBuffer("3\n");
    ASSERT_TRUE(shortFile.OpenRead("short.txt"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(record.Load(&shortFile));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("wanted integer"), std::string::npos);
    // The id is read before the missing flag fails the load, so a failed Load() leaves the record
    // partly changed.
    EXPECT_EQ(record.GetId(), 3);
}
