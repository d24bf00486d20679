// The one table of the show-once hints: every hint has its own row and its own tutorial flag,
// within the flags a progress file keeps, and its text in the shipped strings.
#include "support/ShippedData.h"

#include "core/files/StringTable.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/Hints.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Tovu;

namespace
{

TEST(Hints, EachHintHasOneRowAndAFlagOfItsOwn)
{
    std::map<int, int> rowsOfHint;
    std::map<int, int> hintOfFlag;
    for (const HintRow& row : HINTS) {
        const int hint = static_cast<int>(row.hint);
        SCOPED_TRACE("hint " + std::to_string(hint) + ", flag " + std::to_string(row.flag));
        ++rowsOfHint[hint];
        // Two hints on one flag: whichever shows first keeps the other from ever showing.
        const auto [shared, isNew] = hintOfFlag.emplace(row.flag, hint);
        EXPECT_TRUE(isNew) << "the flag of hint " << shared->second;
        EXPECT_GE(row.flag, 0);
        EXPECT_LT(row.flag, PetPlayerInfo::NUM_TUTORIAL_FLAGS) << "the progress file keeps no such flag";
        EXPECT_EQ(HintFlag(row.hint), row.flag);
    }
    for (int hint = 0; hint < static_cast<int>(Hint::COUNT); ++hint) {
        EXPECT_EQ(rowsOfHint[hint], 1) << "rows of hint " << hint;
    }
}

TEST(Hints, EachTextIsInTheShippedStrings)
{
    std::string console;
    ASSERT_TRUE(TovuTest::LoadShipped([] { return StringTable::Load("english.txt"); }, &console)) << console;
    EXPECT_EQ(console, "");
    for (const HintRow& row : HINTS) {
        SCOPED_TRACE("hint " + std::to_string(static_cast<int>(row.hint)) + ", text " + std::to_string(row.text));
        const std::string* text = StringTable::Find(row.text);
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->empty());
        EXPECT_EQ(HintText(row.hint), *text);
    }
}

} // namespace
