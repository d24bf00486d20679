/*
 * Checks glue archives, which hold many files in one, both directly through GlueFile and through
 * File objects of kind IMPL_DATA. The archives come from the packer program or are put together
 * byte by byte, which allows broken ones too. An archive is a count and a table offset of four
 * bytes each, then the data of the entries, then a table of names and sizes. SetGlueFile makes one
 * archive current for the whole process, and IMPL_DATA files read from it until ReleaseGlueFile.
 * The GlueTest cases run once for GlueFile and once for GlueFileMem, with the same results
 * expected.
 */
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/files/GlueFile.h"
#include "core/files/GlueFileMem.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

using namespace Tovu;
using TovuTest::TempDir;

namespace
{

// Runs the packer (without a shell) and returns its exit status.
int RunPacker(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {TOVU_GLUE_PACKER};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Loops by reference because argv must point into the strings held by all. From here on all
    // must not change, or those pointers would dangle.
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit leaves without running exit handlers or flushing the
        // stdio buffers copied from the test process, which would print their content twice.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A packer ended by a signal has no exit status and gives -1, which differs from the 1
    // expected for a refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes the lowest byte first whatever the byte order of the machine: 258 becomes 02 01 00 00.
std::string U32(std::uint32_t v)
{
    std::string s;
    for (int i = 0; i < 4; ++i) {
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    return s;
}

// One table record: name length, name, data size. It holds no offset, because an entry starts
// where the sizes before it add up to. Record("a.txt", 3) takes 4 + 5 + 4 = 13 bytes.
std::string Record(const std::string& name, std::uint32_t size) { return U32(static_cast<std::uint32_t>(name.size())) + name + U32(size); }

// Archives are opened under the data root; each test gets its own root and no current archive.
class GlueTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        m_savedRoot = File::GetRoot();
        File::SetRoot(m_dir.Path().string(), "/");
    }
    void TearDown() override
    {
        // The current archive outlives a test unless it is released. The temporary folder still
        // exists at this point, since m_dir is destroyed only with the fixture.
        ReleaseGlueFile();
        File::SetRoot(m_savedRoot, "/");
    }
    // The parameter picks the class under test. Callers give the raw pointer straight to an RCPtr
    // or to SetGlueFile and don't delete it themselves.
    GlueFile* MakeArchive() const { return GetParam() ? new GlueFileMem : new GlueFile; }

    // a.txt (3 bytes), B.TXT (5 bytes) and sub/lines.txt packed in that order.
    void PackSample()
    {
        m_dir.Write("src/a.txt", "abc");
        m_dir.Write("src/B.TXT", "12345");
        m_dir.Write("src/sub/lines.txt", "x\r\ny\n// note\n42\n");
        ASSERT_EQ(RunPacker({m_dir.File("data.glue"), m_dir.File("src"), "a.txt", "B.TXT", "sub/lines.txt"}), 0);
    }

    TempDir m_dir;
    std::string m_savedRoot;
};

// Bool() yields false and true, so each TEST_P runs twice, under names ending in Stream and
// Memory.
INSTANTIATE_TEST_SUITE_P(StreamAndMemory, GlueTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Memory" : "Stream"; });

} // namespace

// Names are kept in lower case and lookups ignore case and accept backslashes. Data starts after
// the 8-byte header, so a.txt lies at 8 and, being 3 bytes long, puts b.txt at 11.
TEST_P(GlueTest, PackedEntriesAreFoundInAnyCase)
{
    PackSample();
    RCPtr<GlueFile> archive(MakeArchive());
    ASSERT_TRUE(archive->OpenGlueFile("data.glue", true));
    EXPECT_EQ(archive->GetName(), "data.glue");
    EXPECT_EQ(archive->GetEntryNames(), (std::vector<std::string>{"a.txt", "b.txt", "sub/lines.txt"}));
    std::uint32_t offset = 0;
    ASSERT_TRUE(archive->GetSeekBase("A.txt", &offset));
    EXPECT_EQ(offset, 8u);
    for (const char* name : {"b.txt", "B.TXT", "b.Txt"}) {
        EXPECT_EQ(archive->GetSize(name), 5u) << name;
        ASSERT_TRUE(archive->GetSeekBase(name, &offset));
        EXPECT_EQ(offset, 11u);
    }
    EXPECT_TRUE(archive->GetSeekBase("SUB\\Lines.TXT", &offset));
    // An unknown name has size 0, just as an empty entry would, so only GetSeekBase tells the two
    // apart.
    EXPECT_EQ(archive->GetSize("unknown.txt"), 0u);
    EXPECT_FALSE(archive->GetSeekBase("unknown.txt", &offset));

    // Both GetBinary forms take a position in the archive, not in an entry: 11 and 5 are the
    // offset and size found above for b.txt.
    const BinaryData block = archive->GetBinary(11, 5);
    ASSERT_EQ(block.GetSize(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.GetBytes()), 5), "12345");
    char bytes[8] = {};
    EXPECT_EQ(archive->GetBinary(8, 3, bytes), 3);
    EXPECT_EQ(std::string(bytes, 3), "abc");
}

TEST_P(GlueTest, DataFilesReadFromTheArchiveWhileItIsEnabled)
{
    PackSample();
    // The same name exists on disk with other content, so the reads below show which source each
    // kind of File uses.
    m_dir.Write("a.txt", "from disk");
    ASSERT_TRUE(SetGlueFile("data.glue", MakeArchive()));
    EXPECT_TRUE(IsGlueFileEnabled());

    File lines(false, File::IMPL_DATA);
    ASSERT_TRUE(lines.OpenRead("Sub/Lines.txt"));
    std::string line;
    ASSERT_TRUE(lines.GetLine(&line));
    EXPECT_EQ(line, "x");
    ASSERT_TRUE(lines.GetLine(&line));
    EXPECT_EQ(line, "y");
    int value = 0;
    // GetInteger skips the comment line that GetLine would have returned, and reads the 42 behind
    // it.
    ASSERT_TRUE(lines.GetInteger(&value));
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(lines.GetLine(&line));

    File entry(false, File::IMPL_DATA);
    ASSERT_TRUE(entry.OpenRead("A.TXT", true));
    EXPECT_EQ(entry.GetSize(), 3);
    char bytes[8] = {};
    // Positions count from the start of the entry. From 1, a 3-byte entry has 2 bytes left,
    // although 8 are asked for and the archive goes on.
    entry.Seek(1);
    EXPECT_EQ(entry.GetBinary(8, bytes), 2);  // the entry ends before the next one begins
    EXPECT_EQ(std::string(bytes, 2), "bc");
    // An entry of an archive can't be opened for writing.
    EXPECT_FALSE(entry.OpenWrite("A.TXT"));

    // The player's files stay on disk.
    File onDisk(false, File::IMPL_STD);
    ASSERT_TRUE(onDisk.OpenRead("a.txt"));
    ASSERT_TRUE(onDisk.GetLine(&line));
    EXPECT_EQ(line, "from disk");

    File missing(false, File::IMPL_DATA);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(missing.OpenRead("nope.txt"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No such file: nope.txt in glue file: data.glue\n");
}

// Reads two entries in turn and opens a third in between. If the files shared one position, the
// bytes would get mixed; instead each goes on where it stopped.
TEST_P(GlueTest, EntriesOpenTogetherKeepTheirOwnPositions)
{
    PackSample();
    ASSERT_TRUE(SetGlueFile("data.glue", MakeArchive()));
    File first(false, File::IMPL_DATA);
    File second(false, File::IMPL_DATA);
    ASSERT_TRUE(first.OpenRead("a.txt", true));
    ASSERT_TRUE(second.OpenRead("b.txt", true));
    std::string a;
    std::string b;
    char c = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(first.GetBinary(1, &c), 1);
        a += c;
        ASSERT_EQ(second.GetBinary(1, &c), 1);
        b += c;
    }
    {
        File nested(false, File::IMPL_DATA);
        ASSERT_TRUE(nested.OpenRead("sub/lines.txt"));
        std::string line;
        ASSERT_TRUE(nested.GetLine(&line));
    }
    char rest[4] = {};
    // Three of the five bytes of b.txt are taken, so a request for 4 gets the last 2.
    ASSERT_EQ(second.GetBinary(4, rest), 2);
    EXPECT_EQ(a, "abc");
    EXPECT_EQ(b + std::string(rest, 2), "12345");
    // At the end of a.txt the read gives 0 bytes and not the "1" that follows in the archive.
    EXPECT_EQ(first.GetBinary(1, &c), 0);
}

TEST_P(GlueTest, EmptyArchiveAndLaterDuplicateNames)
{
    // The smallest valid archive: no entries, and a table offset of 8, right behind the header.
    m_dir.Write("empty.glue", U32(0) + U32(8));
    RCPtr<GlueFile> empty(MakeArchive());
    ASSERT_TRUE(empty->OpenGlueFile("empty.glue", true));
    EXPECT_TRUE(empty->GetEntryNames().empty());

    // Hand-built: the packer refuses duplicates, an archive from elsewhere may hold them.
    m_dir.Write("dup.glue", U32(2) + U32(14) + "oldnew" + Record("X.txt", 3) + Record("x.TXT", 3));
    RCPtr<GlueFile> dup(MakeArchive());
    ASSERT_TRUE(dup->OpenGlueFile("dup.glue", true));
    std::uint32_t offset = 0;
    ASSERT_TRUE(dup->GetSeekBase("x.txt", &offset));
    EXPECT_EQ(offset, 11u);
}

TEST_P(GlueTest, MalformedArchivesAreRefused)
{
    struct Case { const char* name; std::string bytes; };
    // Each row breaks one rule that must be checked before the table is used. With the table at
    // 11, an entry of 4 bytes starting at 8 would end at 12, inside the table. The second entry of
    // the overflow row starts at 11, and adding 0xfffffffe wraps to 9 in 32 bits, which would pass
    // for a valid end. The name of 1000 bytes is there in full and still refused, so names have an
    // upper bound.
    const Case cases[] = {
        {"shorter than the header", U32(0).substr(0, 3)},
        {"huge count", U32(0xffffffffu) + U32(8) + Record("a", 0)},
        {"count larger than the table holds", U32(3) + U32(8) + Record("a", 0) + Record("b", 0)},
        {"table offset past the end", U32(1) + U32(1000) + Record("a", 0)},
        {"table offset inside the header", U32(1) + U32(4) + Record("a", 0)},
        {"name length 1000", U32(1) + U32(8) + U32(1000) + std::string(1000, 'n') + U32(0)},
        {"name length past the end", U32(1) + U32(8) + U32(0xfffffff0u) + "abc" + U32(0)},
        {"entry past the table", U32(1) + U32(11) + "abc" + Record("a", 4)},
        {"entry size overflowing 32 bits", U32(2) + U32(11) + "abc" + Record("a", 3) + Record("b", 0xfffffffeu)},
        {"record cut short", U32(1) + U32(11) + "abc" + U32(1) + "a" + std::string("\x03\0", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dir.Write("bad.glue", c.bytes);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(SetGlueFile("bad.glue", MakeArchive()));
        const std::string output = testing::internal::GetCapturedStdout();
        // A refused archive must not become the current one, not even in part.
        EXPECT_FALSE(IsGlueFileEnabled());
        EXPECT_EQ(GetGlueFile(), nullptr);
        EXPECT_NE(output.find("GLUEFILE: bad.glue"), std::string::npos) << output;
    }
}

TEST_P(GlueTest, TruncatedArchiveIsRefused)
{
    PackSample();
    const std::string whole = m_dir.Read("data.glue");
    // One byte less cuts the last size field, 20 less leave a single byte of the 21-byte last
    // record, and 12 bytes end within the data, before the table.
    for (size_t keep : {whole.size() - 1, whole.size() - 20, static_cast<size_t>(12)}) {
        SCOPED_TRACE(keep);
        m_dir.Write("cut.glue", whole.substr(0, keep));
        testing::internal::CaptureStdout();
        EXPECT_FALSE(SetGlueFile("cut.glue", MakeArchive()));
        testing::internal::GetCapturedStdout();
    }
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SetGlueFile("no-such.glue", MakeArchive()));
    // A missing archive is refused without a message, unlike a malformed one.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(GluePacker, RefusesNamesTheGameCouldNotLookUpSafely)
{
    TempDir dir;
    dir.Write("src/a.txt", "a");
    dir.Write("src/A.TXT", "b");
    dir.Write("outside.txt", "c");
    struct Case { const char* name; std::vector<std::string> files; };
    // outside.txt does exist, so the first two rows are refused for their names and not because
    // the file can't be found.
    const Case cases[] = {
        {"absolute name", {dir.File("outside.txt")}},
        {"dot-dot part", {"../outside.txt"}},
        {"names equal but for case", {"a.txt", "A.TXT"}},
        {"missing file", {"missing.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {dir.File("out.glue"), dir.File("src")};
        args.insert(args.end(), c.files.begin(), c.files.end());
        EXPECT_EQ(RunPacker(args), 1);
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.glue"));
        // A refused run leaves neither the archive nor its temporary file behind.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.glue.tmp"));
    }
    // An output name without a source folder and files is refused with the same status.
    EXPECT_EQ(RunPacker({dir.File("out.glue")}), 1);
}

// Lines and strings are taken whole from an entry held in memory and a byte at a time from a
// disk file: at the length bounds both read what a memory file does.
TEST_P(GlueTest, LinesAtTheLengthBoundsReadAlikeFromAnEntryADiskFileAndMemory)
{
    const std::string longest(File::MAX_LINE_LENGTH, 'a');
    const std::string bom = "\xef\xbb\xbf";
    const std::string nul(1, '\0');
    struct Case
    {
        const char* name;
        bool binary;
        std::string bytes;
        std::vector<std::string> lines;  // read before the first failure
        const char* stop;                // what it reported, "" for a quiet end
    };
    // Line ends and the closing NUL don't count towards the length, and a CR at the very end of
    // the data is dropped even without an LF. A byte-order mark does count: its 3 bytes push a
    // line of the longest length over the limit.
    const Case cases[] = {
        {"the longest line with CR LF", false, longest + "\r\n7", {longest, "7"}, ""},
        {"the longest line and a CR at the end", false, longest + "\r", {longest}, ""},
        {"a byte-order mark before the longest line", false, bom + longest + "\n", {}, "Line too long."},
        {"one byte over with its LF", false, "1\n" + longest + "a\n", {"1"}, "mem.txt, Line 2: \nLine too long."},
        {"one byte over at the end", false, longest + "a", {}, "Line too long."},
        {"two bytes over, the second a CR", false, longest + "a\r\n", {}, "Line too long."},
        {"blank lines and no end", false, "a\n\n\r\nb", {"a", "", "", "b"}, ""},
        {"the longest string", true, longest + nul + "b" + nul, {longest, "b"}, ""},
        {"a string one byte over", true, longest + "a" + nul, {}, "String too long."},
        {"the longest string without its NUL", true, longest, {}, "wanted the end of a string"},
        {"an empty string and a cut one", true, nul + "ab", {""}, "wanted the end of a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t size = static_cast<std::uint32_t>(c.bytes.size());
        m_dir.Write("mem.txt", c.bytes);
        // The single entry starts at 8, so the table begins at 8 + size. The entry has the same
        // name as the disk file, so the messages of all three kinds can be compared with one text.
        m_dir.Write("lines.glue", U32(1) + U32(8 + size) + c.bytes + Record("mem.txt", size));
        ASSERT_TRUE(SetGlueFile("lines.glue", MakeArchive()));
        for (const int kind : {File::IMPL_MEM, File::IMPL_STD, File::IMPL_DATA}) {
            SCOPED_TRACE(kind);
            File file(false, kind);
            if (kind == File::IMPL_MEM) {
                file.GetMemImpl()->SetBuffer(c.bytes);
            }
            ASSERT_TRUE(file.OpenRead("mem.txt", c.binary));
            std::vector<std::string> lines;
            std::string line;
            testing::internal::CaptureStdout();
            while (file.GetLine(&line)) {
                lines.push_back(line);
            }
            const std::string output = testing::internal::GetCapturedStdout();
            EXPECT_EQ(lines, c.lines);
            if (*c.stop == '\0') {
                EXPECT_EQ(output, "");
            } else {
                EXPECT_NE(output.find(c.stop), std::string::npos) << output;
            }
            // Text that simply runs out leaves no error. Binary data ends in the error state even
            // on a quiet end, because a string was wanted and none was left.
            EXPECT_EQ(file.HasError(), *c.stop != '\0' || c.binary);
        }
        ReleaseGlueFile();
    }
}
