/*
 * Checks how File reads and writes numbers, lines and strings in text and binary form, and how
 * files on disk are opened, saved and refused. The format tests run on memory files, where bytes
 * go in through SetBuffer and come out through GetBuffer. The disk tests point the data root at a
 * temporary folder, so that names given to File resolve below it. That root belongs to the whole
 * process, which is why those tests use a fixture that puts it back. Messages go to stdout, so a
 * test that checks one captures stdout around the call.
 */
#include "core/files/File.h"
#include "core/files/FileImplMem.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tovu;
using TovuTest::TempDir;

namespace
{

// A memory file holding bytes, opened for reading.
struct MemFile
{
    // The buffer must be filled before OpenRead, because opening with hasVersion already reads the
    // version number from it. A constructor can't return the result of the open, so opened keeps
    // it for the tests that expect a failure.
    MemFile(const std::string& bytes, bool binary, bool hasVersion = false) : file(hasVersion, File::IMPL_MEM)
    {
        file.GetMemImpl()->SetBuffer(bytes);
        opened = file.OpenRead("mem.txt", {.binary = binary});
    }
    File file;
    bool opened;
};

// Keeps the process-wide data root of one test from leaking into the next.
class FileTest : public ::testing::Test
{
protected:
    void SetUp() override { m_savedRoot = File::GetRoot(); }
    // SetRoot leaves a root that is empty or already ends in the separator as it is, so a saved
    // root of that kind goes back unchanged.
    void TearDown() override { File::SetRoot(m_savedRoot, "/"); }
    std::string m_savedRoot;
};

// Runs action with stdout redirected and returns what it printed. gtest allows one stdout capture
// at a time, so action must not start another. An EXPECT that fails inside action still fails the
// test, but its text lands in the returned string.
std::string Captured(const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

} // namespace

// The separator is added to "./data" but not doubled on "./data/". An empty root has to stay
// empty, since a lone "/" in front of relative names would turn them into absolute ones.
TEST_F(FileTest, SetRootAppendsTheSeparatorOnce)
{
    File::SetRoot("./data", "/");
    EXPECT_EQ(File::GetRoot(), "./data/");
    File::SetRoot("./data/", "/");
    EXPECT_EQ(File::GetRoot(), "./data/");
    File::SetRoot("", "/");
    EXPECT_EQ(File::GetRoot(), "");
}

TEST(File, TextFormCases)
{
    // What a reader of the text form sees: each case reads integers from the bytes until the
    // first failure, which reports why it stopped.
    const std::string endOfData = "Unexpected end of file, wanted integer.";
    // A number that can't be parsed is reported with the file name and line, and these cases
    // compare that whole text. The end of data is matched by its message alone, so endOfData fits
    // whatever line the read stopped on.
    const std::string noNumber = "mem.txt, Line 1: \nExpected number\n";
    struct Case
    {
        const char* name;
        std::string bytes;
        bool hasVersion;
        int version;
        std::vector<int> values;
        // A reference member: most rows bind it to one of the two strings above, the last row to a
        // temporary made from its literal. Brace initialization of this aggregate keeps that
        // temporary alive as long as the table, which would not hold if Case had a constructor.
        const std::string& stop;
    };
    const Case cases[] = {
        {"version header then comment", "// File version\n12\n\n// a note\n3\n", true, 12, {3}, endOfData},
        {"missing version line shifts by one", "5\n6\n", true, 5, {6}, endOfData},
        {"blanks around a number", "   42   \n", false, 0, {42}, endOfData},
        {"trailing text after a number", "42abc\n", false, 0, {42}, endOfData},
        {"letters are no number", "abc\n7\n", false, 0, {}, noNumber},
        {"a sign alone is no number", " -\n", false, 0, {}, noNumber},
        {"a lone slash is no comment and no number", "/\n", false, 0, {}, noNumber},
        {"indented comment skipped", "   // note\n7\n", false, 0, {7}, endOfData},
        {"comment after a value is part of it", "5 // note\n", false, 0, {5}, endOfData},
        {"CR LF line ends", "1\r\n2\r\n", false, 0, {1, 2}, endOfData},
        {"no line end at the end", "1\n2", false, 0, {1, 2}, endOfData},
        {"blank lines anywhere", "\n\n1\n  \n\r\n2\n\n", false, 0, {1, 2}, endOfData},
        {"too large for int32", "99999999999\n", false, 0, {2147483647}, endOfData},
        {"empty file", "", false, 0, {}, endOfData},
        {"byte-order mark before the version", "\xef\xbb\xbf// File version\n3\n\n4\n", true, 3, {4}, endOfData},
        {"byte-order mark before a number", "\xef\xbb\xbf" "8\n", false, 0, {8}, endOfData},
        {"byte-order mark only at the start", "1\n\xef\xbb\xbf" "2\n", false, 0, {1}, "mem.txt, Line 2: \nExpected number\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemFile m(c.bytes, false, c.hasVersion);
        ASSERT_TRUE(m.opened);
        EXPECT_EQ(m.file.GetVersion(), c.version);
        std::vector<int> values;
        int value = 0;
        // The loop ends only through a failed read, and that read prints its reason, so the
        // capture has to span the whole loop.
        testing::internal::CaptureStdout();
        while (m.file.GetInteger(&value)) {
            values.push_back(value);
        }
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(values, c.values);
        EXPECT_NE(output.find(c.stop), std::string::npos) << output;
        // For "abc\n7\n" this shows that the 7 stays out of reach once the line before it has
        // failed.
        EXPECT_FALSE(m.file.GetInteger(&value)) << "a failed read is not taken back";
    }
}

// The version is read during OpenRead, so a first data line without a number makes the open itself
// fail. In "first 1" the digit doesn't help, because a number must start the line after blanks.
TEST(File, VersionLineWithoutANumberFailsTheOpen)
{
    for (const char* bytes : {"// File version\nx\n\n1\n", "first 1\nsecond 2\n"}) {
        SCOPED_TRACE(bytes);
        // The capture starts before MemFile is built, because its constructor does the open. The
        // Captured helper doesn't fit here: m would be destroyed at the end of the lambda, and the
        // checks below still need it.
        testing::internal::CaptureStdout();
        MemFile m(bytes, false, true);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(m.opened);
        EXPECT_TRUE(m.file.HasError());
        EXPECT_NE(output.find("Expected number"), std::string::npos) << output;
    }
}

TEST(File, FloatLinesWithoutANumberFail)
{
    struct Case
    {
        const char* bytes;
        bool read;
        float value;
    };
    // Blanks before the number and text after it are ignored, so "  -.5e1 x" is -0.5 times 10, or
    // -5. A value beyond the range, such as 1e99, becomes the largest finite float instead of
    // infinity. The word "nan", a lone dot and a sign followed by a blank are refused as numbers.
    const Case cases[] = {
        {"2.5\n", true, 2.5f},     {"  -.5e1 x\n", true, -5.0f}, {"1e99\n", true, 3.40282347e38f},
        {"x\n", false, 0.0f},      {"nan\n", false, 0.0f},        {".\n", false, 0.0f},
        {"- 1\n", false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        MemFile m(c.bytes, false);
        // Starts at a value that no row expects, so a successful read that stored nothing would
        // show up.
        float f = 7.0f;
        const std::string output = Captured([&] { EXPECT_EQ(m.file.GetFloat(&f), c.read); });
        EXPECT_EQ(m.file.HasError(), !c.read);
        if (c.read) {
            EXPECT_EQ(f, c.value);
            EXPECT_EQ(output, "");
        } else {
            EXPECT_EQ(output, "mem.txt, Line 1: \nExpected number\n");
        }
    }
}

// GetDataLine trims blanks at both ends but keeps a comment that follows the value, so only a line
// that starts with a comment is dropped as one. After the single line the next call fails.
TEST(File, TextStringsKeepWhatFollowsTheValue)
{
    MemFile m("  5 // note  \n", false);
    std::string line;
    ASSERT_TRUE(m.file.GetDataLine(&line));
    EXPECT_EQ(line, "5 // note");
    EXPECT_FALSE(m.file.GetDataLine(&line));
}

// The CR before an LF belongs to the line end and never reaches the caller: "a\r\n" yields "a".
// The LF after "b" closes that line and does not open an empty third one.
TEST(File, MemoryTextLinesSplitAtLfAndCrLf)
{
    MemFile m("a\r\nb\n", false);
    std::string line;
    ASSERT_TRUE(m.file.GetLine(&line));
    EXPECT_EQ(line, "a");
    ASSERT_TRUE(m.file.GetLine(&line));
    EXPECT_EQ(line, "b");
    EXPECT_FALSE(m.file.GetLine(&line));
}

// Text floats are written with six decimals, so small values lose everything: 4e-7 becomes
// 0.000000 and reads back as exactly 0. The value -1/3 comes back as -0.333333, hence the
// comparison with a tolerance.
TEST(File, FloatsInTextKeepSixDecimals)
{
    File out(false, File::IMPL_MEM);
    ASSERT_TRUE(out.OpenWrite("mem.txt"));
    out.WriteFloat(2.5f);
    out.WriteFloat(4e-7f);
    out.WriteFloat(-1.0f / 3.0f);
    EXPECT_EQ(out.GetMemImpl()->GetBuffer(), "2.500000\n0.000000\n-0.333333\n");
    MemFile in(out.GetMemImpl()->GetBuffer(), false);
    float f = 1;
    ASSERT_TRUE(in.file.GetFloat(&f));
    EXPECT_EQ(f, 2.5f);
    ASSERT_TRUE(in.file.GetFloat(&f));
    EXPECT_EQ(f, 0.0f);
    ASSERT_TRUE(in.file.GetFloat(&f));
    EXPECT_NEAR(f, -0.333333f, 1e-6);
    // Running out of data is silent for a float, whereas GetInteger prints a message at the same
    // point.
    const std::string output = Captured([&] { EXPECT_FALSE(in.file.GetFloat(&f)); });
    EXPECT_EQ(output, "");
}

// The version header takes three lines: the comment, the number 11 and a blank line. With the
// comment, the integer and the string written after it, that makes the line count of 6.
TEST(File, WritersPutTheVersionHeaderAndCountLines)
{
    File out(true, File::IMPL_MEM);
    ASSERT_TRUE(out.OpenWrite("mem.txt", 11));
    out.WriteComment("// speed");
    out.WriteInteger(-4);
    out.WriteString("text");
    EXPECT_EQ(out.GetMemImpl()->GetBuffer(), "// File version\n11\n\n// speed\n-4\ntext\n");
    EXPECT_EQ(out.GetLineCount(), 6);
    EXPECT_TRUE(out.Close());
}

// Numbers take four bytes with the lowest first, so 258, which is 0x102, becomes 02 01 00 00.
// Strings end with a NUL and comments leave no bytes at all. The version comes first as a bare
// number, without the header text.
TEST(File, BinaryFormCases)
{
    File out(true, File::IMPL_MEM);
    ASSERT_TRUE(out.OpenWrite("mem.bin", 3, {.binary = true}));
    out.WriteInteger(258);
    out.WriteInteger(-1);
    out.WriteFloat(1.0f);
    out.WriteComment("not written");
    out.WriteString("ab");
    out.WriteString("");
    // The explicit length is needed because the data holds NUL bytes: four numbers of 4 bytes,
    // "ab" with its NUL and one NUL for the empty string give 16 + 3 + 1 = 20. The literal is
    // split before "ab" because a and b are hex digits and would otherwise extend the escape \x3f.
    const std::string expected = std::string("\x03\0\0\0" "\x02\x01\0\0" "\xff\xff\xff\xff" "\0\0\x80\x3f" "ab\0" "\0", 20);
    EXPECT_EQ(out.GetMemImpl()->GetBuffer(), expected);

    MemFile in(expected, true, true);
    ASSERT_TRUE(in.opened);
    EXPECT_EQ(in.file.GetVersion(), 3);
    int i = 0;
    float f = 0;
    std::string s;
    ASSERT_TRUE(in.file.GetInteger(&i));
    EXPECT_EQ(i, 258);
    ASSERT_TRUE(in.file.GetInteger(&i));
    EXPECT_EQ(i, -1);
    ASSERT_TRUE(in.file.GetFloat(&f));
    EXPECT_EQ(f, 1.0f);
    ASSERT_TRUE(in.file.GetLine(&s));
    EXPECT_EQ(s, "ab");
    // An empty string reads back with GetLine but is skipped by GetDataLine like a blank line.
    ASSERT_TRUE(in.file.GetLine(&s));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(in.file.GetLine(&s));
    // A string asked for at the end of binary data puts the file in its error state, even though
    // the data ended cleanly.
    EXPECT_TRUE(in.file.HasError());
}

TEST(File, BinaryShortDataSetsTheErrorState)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        int kind;  // 0 integer, 1 float, 2 string
        const char* message;
    };
    // Each row ends in the middle of a value or exceeds a bound. The 1200-byte string has its NUL
    // and still fails, since the length limit applies to binary strings as well as to text lines.
    const Case cases[] = {
        {"3-byte tail for an integer", std::string("\x01\x02\x03", 3), 0, "wanted integer"},
        {"1-byte tail for a float", std::string("\x01", 1), 1, "wanted float"},
        {"string without its NUL", "abc", 2, "end of a string"},
        {"string over the line length", std::string(1200, 'x') + std::string(1, '\0'), 2, "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemFile m(c.bytes, true);
        int i = 0;
        float f = 0;
        std::string s;
        const std::string output = Captured([&] {
            // Picks the read by kind, so one table covers three methods with different result
            // types.
            const bool read = c.kind == 0 ? m.file.GetInteger(&i)
                            : c.kind == 1 ? m.file.GetFloat(&f)
                                          : m.file.GetLine(&s);
            EXPECT_FALSE(read);
        });
        EXPECT_TRUE(m.file.HasError());
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        // Every later read fails, even one that would fit.
        EXPECT_EQ(m.file.GetBinary(1, &i), 0);
    }
}

// A binary file that ends cleanly before a number: the integer says so, the float is silent,
// and neither leaves the file in its error state.
TEST(File, BinaryEndOfDataIsReportedForAnIntegerOnly)
{
    const struct {
        const char* name;
        bool integer;
        const char* output;
    } cases[] = {
        {"integer", true, "mem.txt, Line 0: \nUnexpected end of file, wanted integer.\n"},
        {"float", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemFile m("", true);
        // Both results start at 7 so the checks at the end can show that a read at the end of data
        // leaves the caller's variable untouched.
        int i = 7;
        float f = 7.0f;
        const std::string output =
            Captured([&] { EXPECT_FALSE(c.integer ? m.file.GetInteger(&i) : m.file.GetFloat(&f)); });
        EXPECT_EQ(output, c.output);
        EXPECT_FALSE(m.file.HasError());
        EXPECT_EQ(i, 7);
        EXPECT_EQ(f, 7.0f);
    }
}

// The limit counts the characters of a line without its line end: MAX_LINE_LENGTH characters plus
// CR LF still read in full. One character more is an error, not a cut line.
TEST(File, TextLineLengthIsBounded)
{
    const std::string longest(File::MAX_LINE_LENGTH, 'a');
    {
        MemFile m(longest + "\r\n7\n", false);
        std::string line;
        ASSERT_TRUE(m.file.GetLine(&line));
        EXPECT_EQ(line, longest);
    }
    {
        MemFile m(longest + "a\n7\n", false);
        std::string line;
        const std::string output = Captured([&] { EXPECT_FALSE(m.file.GetLine(&line)); });
        EXPECT_TRUE(m.file.HasError());
        EXPECT_EQ(output, "mem.txt, Line 1: \nLine too long.\n");
        // The over-long line stops the file for good, so the valid 7 on the next line isn't
        // delivered either.
        int value = 0;
        EXPECT_FALSE(m.file.GetInteger(&value));
    }
}

// A position past the end becomes the end and a negative one becomes 0. From position 2 of "abcde"
// a request for 4 bytes gets the remaining 3; from 100 it gets 0; from -5 it starts at the "a". A
// short GetBinary is no error, as reading goes on after a new Seek.
TEST(File, SeekIsClampedToTheData)
{
    MemFile m("abcde", true);
    char buffer[8] = {};
    m.file.Seek(2);
    EXPECT_EQ(m.file.GetBinary(4, buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "cde");
    m.file.Seek(100);
    EXPECT_EQ(m.file.GetBinary(4, buffer), 0);
    m.file.Seek(-5);
    EXPECT_EQ(m.file.GetBinary(1, buffer), 1);
    EXPECT_EQ(buffer[0], 'a');
    EXPECT_EQ(m.file.GetSize(), 5);
}

// Messages carry the name as the caller gave it, not the full path below the root. After seven
// integers the number shown is 7, the line last read and not the next one.
TEST_F(FileTest, ErrorLineNamesTheFileWithoutTheRoot)
{
    TempDir dir;
    std::string bytes;
    for (int i = 1; i <= 7; ++i) {
        bytes += std::to_string(i) + "\n";
    }
    dir.Write("a.txt", bytes);
    File::SetRoot(dir.Path().string(), "/");
    File file(false, File::IMPL_STD);
    ASSERT_TRUE(file.OpenRead("a.txt"));
    int value = 0;
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(file.GetInteger(&value));
    }
    const std::string output = Captured([&] { file.ReportError("Expected speed"); });
    EXPECT_EQ(output, "a.txt, Line 7: \nExpected speed\n");
}

// A backslash in a name works as a folder separator, so "sub\\b.txt" finds sub/b.txt below the
// root.
TEST_F(FileTest, DiskFilesOpenWithBackslashNamesAndFailQuietly)
{
    TempDir dir;
    dir.Write("sub/b.txt", "9\n");
    File::SetRoot(dir.Path().string(), "/");
    File file(false, File::IMPL_STD);
    ASSERT_TRUE(file.OpenRead("sub\\b.txt"));
    int value = 0;
    ASSERT_TRUE(file.GetInteger(&value));
    EXPECT_EQ(value, 9);

    // A missing file is no news; a folder where a file should be is told.
    for (const char* name : {"missing.txt", "sub"}) {
        File missing(false, File::IMPL_STD);
        const std::string output = Captured([&] { EXPECT_FALSE(missing.OpenRead(name)); });
        // Compares two bools: the message must appear for "sub" and must not appear for
        // "missing.txt". Both opens fail and leave the file in its error state.
        EXPECT_EQ(output.find("is not a regular file") != std::string::npos, std::string(name) == "sub") << output;
        EXPECT_TRUE(missing.HasError());
        std::string line;
        EXPECT_FALSE(missing.GetLine(&line));
    }
}

// A name is refused when it is empty, starts with either kind of slash or has ".." as a whole part
// between slashes. Dots inside a longer part are fine, so "a..b" and "..x/y" pass while "a/.."
// doesn't.
TEST(File, SafeNames)
{
    struct Case { const char* name; bool safe; };
    const Case cases[] = {
        {"bob.tovu2", true}, {"pics/bob-img-1.png", true}, {"a..b", true}, {"..x/y", true},
        {"", false}, {"/etc/passwd", false}, {"\\etc\\passwd", false}, {"..", false},
        {"../gs.cfg", false}, {"a/../../b", false}, {"a\\..\\b", false}, {"a/..", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(File::IsSafeName(c.name), c.safe) << c.name;
    }
}

// A replacing save writes to a temporary file next to the target, named with ".tmp" added, and
// Close puts it in place. Until then readers see the old content.
TEST_F(FileTest, SaveReplacesTheFileOnlyWhenClosed)
{
    TempDir dir;
    dir.Write("s.txt", "old\n");
    File::SetRoot(dir.Path().string(), "/");
    {
        File file(false, File::IMPL_STD);
        ASSERT_TRUE(file.OpenWrite("s.txt"));
        file.WriteString("new");
        EXPECT_EQ(dir.Read("s.txt"), "old\n");
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(dir.Read("s.txt"), "new\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "s.txt.tmp"));

    // A save abandoned half way (destroyed without Close) leaves the file it would replace.
    {
        File file(false, File::IMPL_STD);
        ASSERT_TRUE(file.OpenWrite("s.txt"));
        file.WriteString("half");
    }
    // The destructor discards the unfinished text and its temporary file, so only an explicit
    // Close commits a save.
    EXPECT_EQ(dir.Read("s.txt"), "new\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "s.txt.tmp"));
}

// With truncate off, the new text goes behind what the file already holds, and "one" stays in
// place.
TEST_F(FileTest, AppendingAddsToTheFile)
{
    TempDir dir;
    dir.Write("log.txt", "one\n");
    File::SetRoot(dir.Path().string(), "/");
    File file(false, File::IMPL_STD);
    ASSERT_TRUE(file.OpenWrite("log.txt", 0, {.truncate = false}));
    file.WriteString("two");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(dir.Read("log.txt"), "one\ntwo\n");
}

// A file holding a secret is readable by its owner alone from the moment it exists, whatever
// the umask, and also when a file of its name (a stale temporary one) was there and readable.
TEST_F(FileTest, AnOwnerOnlyFileIsNeverReadableByOthersAndOthersKeepTheUmasksMode)
{
    struct Case
    {
        const char* what;
        // The rows use both places a file may already lie: the temporary name for a replacing
        // save, and the final name for an appending one.
        const char* leftThere;  // a file already at this name (mode 0644), or none
        FileWriteOptions options;
        unsigned mode;
    };
    const Case cases[] = {
        {"replaced", nullptr, {.ownerOnly = true}, 0600},
        {"replaced over a stale temporary file", "s.txt.tmp", {.ownerOnly = true}, 0600},
        {"appended to a readable file", "s.txt", {.truncate = false, .ownerOnly = true}, 0600},
        {"replaced, not owner only", nullptr, {}, 0644},
        {"appended to, not owner only", "s.txt", {.truncate = false}, 0644},
    };
    // Pins the umask so the expected modes don't depend on the environment: a file created with
    // 0666 under 022 ends up as 0644. An owner-only file must come out as 0600 instead.
    const mode_t umaskWas = ::umask(022);
    for (const Case& c : cases) {
        TempDir dir;
        File::SetRoot(dir.Path().string(), "/");
        if (c.leftThere) {
            dir.Write(c.leftThere, "left\n");
            EXPECT_EQ(::chmod(dir.File(c.leftThere).c_str(), 0644), 0) << c.what;
        }
        const auto modeOf = [&dir](const char* name) {
            struct stat info;
            // A missing file yields 01000, which no value masked with 0777 can equal, so the mode
            // check fails for it too.
            return ::stat(dir.File(name).c_str(), &info) == 0 ? info.st_mode & 0777 : 01000u;
        };
        File file(false, File::IMPL_STD);
        // No ASSERT: the umask is put back after the table.
        if (!file.OpenWrite("s.txt", 0, c.options)) {
            ADD_FAILURE() << c.what << ": not opened";
            continue;
        }
        // Checked before the secret is written, on the file that is really being written: the
        // temporary one for a replacing save, the target itself for an appending one. The check
        // after Close shows that the final file has the same mode.
        EXPECT_EQ(modeOf(c.options.truncate ? "s.txt.tmp" : "s.txt"), c.mode) << c.what << ", while written";
        file.WriteString("secret");
        EXPECT_TRUE(file.Close()) << c.what;
        EXPECT_EQ(modeOf("s.txt"), c.mode) << c.what;
    }
    ::umask(umaskWas);
}

TEST_F(FileTest, SaveThatRunsOutOfSpaceIsReportedAndKeepsTheOldFile)
{
    TempDir dir;
    const std::string old = "// File version\n11\n\nkeep me\n";
    dir.Write("s.txt", old);
    File::SetRoot(dir.Path().string(), "/");

    // A file size limit makes the writes fail as on a full disk.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call fails with an error instead, so this has to come before the limit is
    // set.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. The 2000 lines
    // of 37 bytes come to 74000 bytes, far more than the 4096 allowed.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Starts as true so that only a Close that really reports failure can satisfy the check below.
    bool closed = true;
    std::string output;
    {
        File file(true, File::IMPL_STD);
        ASSERT_TRUE(file.OpenWrite("s.txt", 11));
        output = Captured([&] {
            for (int i = 0; i < 2000; ++i) {
                file.WriteString("a line of settings that will not fit");
            }
            closed = file.Close();
        });
    }
    // The limit applies to each file this process writes, so it is lifted before the checks run
    // and possibly print.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(closed);
    EXPECT_NE(output.find("s.txt, Line "), std::string::npos) << output;
    EXPECT_EQ(dir.Read("s.txt"), old);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "s.txt.tmp"));
}

TEST_F(FileTest, SaveIntoAReadOnlyFolderFailsToOpen)
{
    // Permission bits don't hold root back, so the open would succeed and the test would prove
    // nothing.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    TempDir dir;
    dir.Write("ro/s.txt", "old\n");
    // Read and execute without write still let s.txt be looked up and read, but no new file can be
    // created in the folder, so the save can't make its temporary file.
    std::filesystem::permissions(dir.Path() / "ro", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
    File::SetRoot((dir.Path() / "ro").string(), "/");
    File file(false, File::IMPL_STD);
    EXPECT_FALSE(file.OpenWrite("s.txt"));
    // Writing to and closing a file that never opened both report failure, so a caller that checks
    // only Close still learns that nothing was saved.
    EXPECT_FALSE(file.WriteString("new"));
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(dir.Read("ro/s.txt"), "old\n");
}

// What lies in the save folder in place of a file may be anything a player or a tool left
// there: only a regular file is read, only through no link of someone else's is one written.
TEST_F(FileTest, WhatIsNotARegularFileIsNeitherReadNorWrittenThroughAndStaysWhereItIs)
{
    struct Case
    {
        const char* kind;
        std::function<void(const TempDir&, const std::string&)> make;
        // A dangling link looks like a missing file when it is read, so it fails without a
        // message.
        bool reportedOnRead;
    };
    const Case cases[] = {
        {"fifo", [](const TempDir& dir, const std::string& name) { ASSERT_EQ(mkfifo(dir.File(name).c_str(), 0600), 0); }, true},
        {"folder", [](const TempDir& dir, const std::string& name) { std::filesystem::create_directory(dir.File(name)); }, true},
        {"dangling link",
         [](const TempDir& dir, const std::string& name) {
             std::filesystem::create_symlink(dir.File("outside/target"), dir.File(name));
         },
         false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The folder the link points into has to exist; otherwise a save that followed the link
        // would fail anyway and the check on outside/target would show nothing.
        std::filesystem::create_directory(dir.File("outside"));
        File::SetRoot(dir.Path().string(), "/");
        // The three names stand in the way of three different opens: s.txt is read, r.txt.tmp is
        // where a save of r.txt writes first, and log.txt is appended to directly.
        c.make(dir, "s.txt");
        c.make(dir, "r.txt.tmp");
        c.make(dir, "log.txt");
        // A FIFO opened the old way waits for a writer for ever: the alarm ends the test.
        alarm(20);
        File reader(true, File::IMPL_STD);
        bool opened = true;
        const std::string output = Captured([&] { opened = reader.OpenRead("s.txt"); });
        EXPECT_FALSE(opened) << c.kind;
        EXPECT_EQ(output.find("is not a regular file") != std::string::npos, c.reportedOnRead) << c.kind << ": " << output;

        File replacer(false, File::IMPL_STD);
        // The chain gives true only if open, write and close all succeed, so the test doesn't
        // depend on which step refuses.
        Captured([&] { opened = replacer.OpenWrite("r.txt") && replacer.WriteString("x") && replacer.Close(); });
        EXPECT_FALSE(opened) << c.kind;
        File appender(false, File::IMPL_STD);
        Captured([&] { opened = appender.OpenWrite("log.txt", 0, {.truncate = false}) && appender.WriteString("x") && appender.Close(); });
        alarm(0);
        EXPECT_FALSE(opened) << c.kind;
        EXPECT_FALSE(std::filesystem::exists(dir.File("outside/target"))) << c.kind;
        // symlink_status looks at the link itself, so a dangling link counts as present. The
        // condition holds only while the odd entry is still there and hasn't turned into a regular
        // file.
        EXPECT_TRUE(std::filesystem::symlink_status(dir.File("s.txt")).type() != std::filesystem::file_type::regular &&
                    std::filesystem::symlink_status(dir.File("s.txt")).type() != std::filesystem::file_type::not_found)
            << c.kind;
    }
}
