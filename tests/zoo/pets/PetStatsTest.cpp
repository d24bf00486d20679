// A pet's stats block: empty maps, a name met twice, ids written in ascending order, and what a
// cut-off block answers.
#include "support/MemoryText.h"
#include "zoo/pets/PetStats.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Feeds stats blocks as text to PetStats, then checks its getters, the text it saves again and
// what it prints when a load fails. A block is four floats, a counted list of likings by type name
// and a counted list of likings by id, read in that order. Saved returns the text of a block, so
// the tests can compare the whole format at once.
std::string Saved(const PetStats& stats)
{
    return SavedText([&stats](File* file) { return stats.Save(file); });
}

TEST(PetStatsTest, AnEmptyBlockSavesItsFourFloatsAndTwoZeroCounts)
{
    PetStats stats;
    // The heading line is left out here and present in the next test: loading takes both, while
    // saving writes it.
    MemoryText in("1.5\n2\n3\n4\n0\n0\n");
    ASSERT_TRUE(stats.Load(in.Get()));
    EXPECT_EQ(Saved(stats), "// Pet stats\n1.500000\n2.000000\n3.000000\n4.000000\n0\n0\n");
    EXPECT_FLOAT_EQ(stats.GetHunger(), 1.5f);
    EXPECT_FLOAT_EQ(stats.GetMealsSinceEgg(), 4.0f);
    // A key that was never stored answers zero.
    EXPECT_EQ(stats.GetLikingForType("character"), 0.0f);
    EXPECT_EQ(stats.GetLikingForId(5001), 0.0f);
}

TEST(PetStatsTest, LikingsKeepTheLastValueAndSaveInKeyOrder)
{
    PetStats stats;
    // The count is of pairs in the text, not of distinct names: three pairs are read, the second
    // rock replaces 1.0 with -1.5, and two are saved.
    MemoryText in("// Pet stats\n0\n0\n0\n0\n"
                  "3\nrock\n1.0\ncharacter\n2.0\nrock\n-1.5\n"
                  "3\n5010\n1.0\n-3\n0.5\n5002\n-2.0\n");
    ASSERT_TRUE(stats.Load(in.Get()));
    EXPECT_FLOAT_EQ(stats.GetLikingForType("rock"), -1.5f);
    EXPECT_FLOAT_EQ(stats.GetLikingForType("character"), 2.0f);
    EXPECT_FLOAT_EQ(stats.GetLikingForId(5002), -2.0f);
    EXPECT_EQ(Saved(stats), "// Pet stats\n0.000000\n0.000000\n0.000000\n0.000000\n"
                            "2\ncharacter\n2.000000\nrock\n-1.500000\n"
                            "3\n-3\n0.500000\n5002\n-2.000000\n5010\n1.000000\n");
}

TEST(PetStatsTest, LikingsForIdsAddUpFromZero)
{
    PetStats stats;
    // Nothing was loaded, so the id starts from zero: 10 + 2.5 = 12.5.
    stats.AddLikingForId(5003, 10.0f);
    stats.AddLikingForId(5003, 2.5f);
    EXPECT_FLOAT_EQ(stats.GetLikingForId(5003), 12.5f);
    stats.AddTime(0.25f);
    stats.AddTime(0.25f);
    EXPECT_FLOAT_EQ(stats.GetHunger(), 0.5f);
    EXPECT_FLOAT_EQ(stats.GetFirstTime(), 0.5f);
    EXPECT_FLOAT_EQ(stats.GetSecondTime(), 0.5f);
}

TEST(PetStatsTest, CutBlocksFail)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        // True where one of the four floats can't be read; later damage must fail without this
        // message.
        bool expectedPetStats;
    };
    // The huge count lies within the accepted range of 0 to 2147483647, but only one pair follows
    // it.
    const Case cases[] = {
        {"no floats", "", true},
        {"three floats", "1\n2\n3\n", true},
        {"a word for a float", "1\n2\nhungry\n4\n0\n0\n", true},
        {"no type count", "1\n2\n3\n4\n", false},
        {"a type name without its liking", "1\n2\n3\n4\n1\nrock\n", false},
        {"a huge type count", "1\n2\n3\n4\n2000000000\nrock\n1.0\n", false},
        {"no id count", "1\n2\n3\n4\n0\n", false},
        {"an id without its liking", "1\n2\n3\n4\n0\n1\n5001\n", false},
    };
    for (const Case& c : cases) {
        PetStats stats;
        MemoryText in(c.bytes);
        // Starts as true, so that a false can only come from the load.
        bool ok = true;
        const std::string console = ConsoleOf([&] { return stats.Load(in.Get()); }, &ok);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(console.find("Expected pet stats") != std::string::npos, c.expectedPetStats) << c.what << ": " << console;
    }
}

// Counts of none read no pairs; a count below none is damage, named as the load fails.
TEST(PetStatsTest, CountsOfNoneReadNoPairsAndCountsBelowFailTheLoad)
{
    struct Case
    {
        const char* what;
        const char* text;
        bool loads;
        const char* console;
    };
    // The -5 case has a valid type count of 0 before it, so that reading gets as far as the id
    // count.
    const Case cases[] = {
        {"none of either", "0\n0\n0\n0\n0\n0\n", true, ""},
        {"likings by kind below none", "0\n0\n0\n0\n-2\n0\n", false, "Number -2 is out of range, 0 to 2147483647."},
        {"likings by pet below none", "0\n0\n0\n0\n0\n-5\n", false, "Number -5 is out of range, 0 to 2147483647."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PetStats stats;
        MemoryText in(c.text);
        testing::internal::CaptureStdout();
        const bool loaded = stats.Load(in.Get());
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(loaded, c.loads);
        EXPECT_NE(console.find(c.console), std::string::npos) << console;
        // Only a block that loaded is saved and compared; what a failed load leaves in stats is
        // not checked.
        if (c.loads) {
            EXPECT_EQ(Saved(stats), "// Pet stats\n0.000000\n0.000000\n0.000000\n0.000000\n0\n0\n");
        }
    }
}

} // namespace
