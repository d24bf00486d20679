/*
 * Loads string tables from text written to a temporary directory and checks what the id lookups
 * and the console output then give. Load writes the bytes, captures stdout around
 * StringTable::Load and hands back both results, while the fixture points the file root at the
 * directory for the length of the test. Since a load adds to the table, expectations can rest on
 * strings from an earlier load in the same test.
 */
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/files/Localise.h"
#include "core/files/StringTable.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Tovu;
using TovuTest::TempDir;

namespace
{

// The table is process-wide and never cleared: each test uses ids of its own.
class StringTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedRoot = File::GetRoot();
        File::SetRoot(m_dir.Path().string(), "/");
    }
    // The root is shared by the process, so the saved one goes back before the next test runs.
    void TearDown() override { File::SetRoot(m_savedRoot, "/"); }

    bool Load(const std::string& bytes, std::string* output)
    {
        m_dir.Write("english.txt", bytes);
        testing::internal::CaptureStdout();
        const bool ok = StringTable::Load("english.txt");
        *output = testing::internal::GetCapturedStdout();
        return ok;
    }

    TempDir m_dir;
    std::string m_savedRoot;
};

} // namespace

TEST_F(StringTableTest, LoadsStringsAndLocalises)
{
    std::string output;
    // The version comes first, then the count. The 5 covers ids 12, 7, 13, 14 and 0, as notes and
    // blank lines aren't counted.
    ASSERT_TRUE(Load("// File version\n1\n\n// count\n5\n12=Hello\n// a note\n\n"
                     "7=a=b\n13= padded \n14 no equals\n0=Zero\n",
                     &output));
    EXPECT_EQ(output, "");
    struct Case { std::string in; std::string out; };
    // The first equals sign splits id from text, so 7 keeps a=b. Trailing spaces go and leading
    // ones stay. A line without an equals sign is stored whole under its leading number, and xyz
    // reads as id 0, hence Zero.
    const Case cases[] = {
        {"$$$12", "Hello"},
        {"$$$12abc", "Hello"},
        {"$$$7", "a=b"},
        {"$$$13", " padded"},
        {"$$$14", "14 no equals"},
        {"$$$", "$$$"},
        {"$$12", "$$12"},
        {"plain", "plain"},
        {"$$$xyz", "Zero"},
        {"$$$99", "Localise error: string ID 99 not found"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Localise(c.in), c.out) << c.in;
    }
    std::string text = "$$$12";
    LocaliseInPlace(&text);
    EXPECT_EQ(text, "Hello");

    // A data file's values pass through the table.
    File file(false, File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer("  $$$12  \nplain\n");
    ASSERT_TRUE(file.OpenRead("menu.txt"));
    std::string value;
    ASSERT_TRUE(file.GetLocalisedString(&value));
    EXPECT_EQ(value, "Hello");
    ASSERT_TRUE(file.GetLocalisedString(&value));
    EXPECT_EQ(value, "plain");
}

TEST_F(StringTableTest, LaterLoadsAddAndReplace)
{
    std::string output;
    ASSERT_TRUE(Load("1\n2\n20=first\n21=kept\n", &output));
    ASSERT_TRUE(Load("1\n1\n20=second\n", &output));
    EXPECT_EQ(GetLocalString(20), "second");
    EXPECT_EQ(GetLocalString(21), "kept");
}

TEST_F(StringTableTest, MissingStringsAreReportedOnceAndTheLoadGoesOn)
{
    std::string output;
    ASSERT_TRUE(Load("1\n1\n0=zero\n", &output));
    // A count far beyond the lines present must not drive the loop past the end of the file.
    ASSERT_TRUE(Load("1\n2147483647\n30=only\n", &output));
    EXPECT_EQ(output, "english.txt, Line 3: \nLocalise: Expected string 2 of 2147483647\n");
    EXPECT_EQ(GetLocalString(30), "only");
    EXPECT_EQ(GetLocalString(0), "zero");

    ASSERT_TRUE(Load("1\n3\n31=a\n32=b\n", &output));
    EXPECT_EQ(output, "english.txt, Line 4: \nLocalise: Expected string 3 of 3\n");
}

TEST_F(StringTableTest, LoadFailures)
{
    std::string output;
    EXPECT_FALSE(Load("// File version\n1\n\n", &output));
    EXPECT_NE(output.find("Localise: Expected number of strings"), std::string::npos) << output;

    // Load would write a file first, so this part calls the table directly and captures the output
    // itself.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(StringTable::Load("missing.txt"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "missing.txt, Line 0: \nLocalise: Failed to open string table\n");
}
