/*
 * Checks the program-wide set of activated type names, its text block of a count line followed by
 * one name per line, and the snapping of an item's position and turn to the grid. LoadBlock runs
 * bytes through an in-memory File into the loader and hands back the answer, the resulting set and
 * the console output, so a table of cases can compare all three. The set outlives each test, so
 * the fixture empties it afterwards.
 */
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/maths/Orientation.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/items/SnapOrientation.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Tovu;

namespace
{

// The block read from bytes: its answer, the set after it and the console's message lines.
struct Loaded
{
    bool ok;
    std::set<std::string> types;
    std::string console;
};

Loaded LoadBlock(const std::string& bytes)
{
    File file(false, File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(bytes);
    EXPECT_TRUE(file.OpenRead("prog.txt", false, true));
    ::testing::internal::CaptureStdout();
    // The capture starts once the file is open, so the text holds only what the loader itself
    // printed.
    const bool ok = LoadActivatedTypes(&file);
    const std::string console = ::testing::internal::GetCapturedStdout();
    return {ok, GetActivatedTypes(), console};
}

class ActivatedTypesTest : public ::testing::Test
{
protected:
    void TearDown() override { ClearActivatedTypes(); }
};

TEST_F(ActivatedTypesTest, AnEmptySetOffersNothing)
{
    ClearActivatedTypes();
    EXPECT_FALSE(IsTypeActivated("crate.comp"));
    SetTypeActivated("crate.comp");
    EXPECT_TRUE(IsTypeActivated("crate.comp"));
    // Names match whole: the part before the dot does not count as activated.
    EXPECT_FALSE(IsTypeActivated("crate"));
    ClearActivatedTypes();
    EXPECT_FALSE(IsTypeActivated("crate.comp"));
}

TEST_F(ActivatedTypesTest, BlocksLoadOrFailKeepingTheNamesReadSoFar)
{
    struct BlockCase
    {
        const char* what;
        std::string bytes;
        bool ok;
        std::set<std::string> types;
        const char* message;
    };
    const BlockCase cases[] = {
        {"two names", "2\nrock\ncrate.comp\n", true, {"crate.comp", "rock"}, nullptr},
        {"count 0", "0\nrock\n", true, {}, nullptr},
        {"count -3", "-3\nrock\n", false, {}, "Number -3 is out of range, 0 to 2147483647."},
        {"no count", "", false, {}, "Expected number of activated types"},
        {"a word for the count", "many\nrock\n", false, {}, "Expected number of activated types"},
        {"a name missing", "3\nrock\ncrate.comp\n", false, {"crate.comp", "rock"}, "Expected activated type name"},
        {"a name twice", "2\nrock\nrock\n", true, {"rock"}, nullptr},
    };
    for (const BlockCase& c : cases) {
        // None of the expected sets holds this name, so a load has to empty the set before it
        // reads, even when the count itself turns out to be bad.
        SetTypeActivated("left from before");
        const Loaded loaded = LoadBlock(c.bytes);
        EXPECT_EQ(loaded.ok, c.ok) << c.what;
        EXPECT_EQ(loaded.types, c.types) << c.what;
        if (c.message) {
            EXPECT_NE(loaded.console.find(c.message), std::string::npos) << c.what << ": " << loaded.console;
        } else {
            EXPECT_EQ(loaded.console, "") << c.what;
        }
    }
}

TEST_F(ActivatedTypesTest, SavedInAscendingOrderAndReadBack)
{
    for (const char* type : {"rock", "crate.comp", "Zebra", "gate"}) {
        SetTypeActivated(type);
    }
    File out(false, File::IMPL_MEM);
    ASSERT_TRUE(out.OpenWrite("prog.txt", 0, false, true, true));
    EXPECT_TRUE(SaveActivatedTypes(&out));
    // The order is by character code, so the capital Z comes before the small letters.
    EXPECT_EQ(out.GetMemImpl()->GetBuffer(), "4\nZebra\ncrate.comp\ngate\nrock\n");
    // A copy, so the clear below cannot touch what the reloaded set is compared with.
    const std::set<std::string> saved = GetActivatedTypes();
    ClearActivatedTypes();
    EXPECT_EQ(LoadBlock(out.GetMemImpl()->GetBuffer()).types, saved);
}

TEST(SnapOrientationTest, PutsAPlacedItemOnTheGrid)
{
    struct SnapCase
    {
        Orientation in;
        Orientation out;
    };
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3. The turn goes to the nearest multiple
    // of 90 in the same way: 44 gives 0, 45 gives 90, 130 gives 90 and -135 gives -180. Height and
    // the other two angles pass through unchanged.
    const SnapCase cases[] = {
        {Orientation(2.5f, 1.3f, -2.5f, 10, 44, 5), Orientation(3, 1.3f, -3, 10, 0, 5)},
        {Orientation(-2.5f, 0, 2.4f, 0, 45, 0), Orientation(-3, 0, 2, 0, 90, 0)},
        {Orientation(3.4f, 0, -2.6f, 0, 130, 0), Orientation(3, 0, -3, 0, 90, 0)},
        {Orientation(0, 0, 0, 0, -135, 0), Orientation(0, 0, 0, 0, -180, 0)},
    };
    for (const SnapCase& c : cases) {
        Orientation o = c.in;
        SnapOrientation(&o);
        EXPECT_EQ(o, c.out) << c.in.GetX() << " " << c.in.GetZ() << " " << c.in.GetYRot();
    }
}

} // namespace
