// The shop's stock: item records read in turn, each missing or refused value reported with the
// items before it kept, the count rule, and the workers a stock item may not name.
#include "support/ZooFixture.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "game/screens/ShopItem.h"
#include "world/levels/Level.h"
#include "world/levels/LevelWorkerGameObjects.h"

#include <gmock/gmock.h>

using namespace Tovu;
using namespace TovuTest;
using testing::ElementsAre;

namespace
{

// The lines of one item record selling a crate block for 40 hearts, activating "crate.comp".
std::vector<std::string> ItemLines(const std::string& name)
{
    // Twenty lines, indices 0 to 19: 3 is the cost, 4 and 5 the visible and buyable flags, 6 the
    // worker's name, 7 to 17 the worker's own lines up to "end", 18 the activatable flag and 19
    // its type. The tests below change and cut records by these indices, so a line added or moved
    // here shifts them all.
    return {name, "A crate to carry", "crate.comp", "40", "1", "0", "game_objects", "-1", "pet-block", "0",
            "0", "0", "0", "0", "0", "0", "crate.comp", "end", "1", "crate.comp"};
}

// The last line gets its newline too, so that joined records can be put one after the other.
std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Each test feeds stock text to LoadShopItems through Load and then looks at three results: the
// flag, the messages and the items kept.
class ShopStockTest : public ZooTest
{
protected:
    // Reads the stock; the messages written (without their file positions).
    std::vector<std::string> Load(const std::string& stock, bool* loaded)
    {
        // Items of an earlier Load in the same test must not show up in Names.
        items.clear();
        // The lambda runs inside ConsoleLines, so *loaded is set by the time the messages are
        // returned. The text comes from the memory buffer, which is filled before the file is
        // opened.
        return Messages(ConsoleLines([&] {
            File file(false, File::IMPL_MEM);
            file.GetMemImpl()->SetBuffer(stock);
            *loaded = file.OpenRead("pet-shop.txt") && LoadShopItems(&file, &items);
        }));
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const RCPtr<ShopItem>& item : items) {
            names.push_back(item->GetDisplayName());
        }
        return names;
    }

    std::vector<RCPtr<ShopItem>> items;
};

TEST_F(ShopStockTest, TwoWholeItemsLoadWithEveryField)
{
    bool loaded = false;
    EXPECT_THAT(Load("2\n" + Join(ItemLines("Crate")) + Join(ItemLines("Box")), &loaded), testing::IsEmpty());
    EXPECT_TRUE(loaded);
    ASSERT_THAT(Names(), ElementsAre("Crate", "Box"));
    const ShopItem& item = *items[0];
    EXPECT_EQ(item.GetDescription(), "A crate to carry");
    EXPECT_TRUE(item.GetSolid());
    EXPECT_EQ(item.GetCost(), 40);
    EXPECT_TRUE(item.IsVisible());
    EXPECT_EQ(item.GetWorkerName(), "game_objects");
    // The name alone would not show that the right class was built, so the worker's type is
    // checked by a cast.
    EXPECT_TRUE(dynamic_cast<LevelWorkerGameObjects*>(item.GetLevelWorker().GetPtr()));
    EXPECT_EQ(item.GetActivatableType(), "crate.comp");
}

TEST_F(ShopStockTest, AThirdItemCutOffAtEachFieldGivesItsMessageAndKeepsTheTwoBefore)
{
    // Indexed by the cut: a record of n lines fails at field n, so a cut at 3 leaves name,
    // description and comp, and the cost is reported missing.
    const char* messages[] = {
        "Expected shop item display name", "Expected shop item description", "Expected comp name for shop item",
        "Expected shop item cost", "Expected shop item visible flag", "Expected shop item buyable flag",
        "Expected level worker name",
    };
    const std::vector<std::string> third = ItemLines("Third");
    // The cut runs from 0 to 19 of 20 lines, so the third record is short by at least one line
    // each time.
    for (size_t cut = 0; cut < third.size(); ++cut) {
        const std::string stock =
            "3\n" + Join(ItemLines("Crate")) + Join(ItemLines("Box")) + Join({third.begin(), third.begin() + long(cut)});
        bool loaded = true;
        const std::vector<std::string> out = Load(stock, &loaded);
        EXPECT_FALSE(loaded) << "cut at " << cut;
        EXPECT_THAT(Names(), ElementsAre("Crate", "Box")) << "cut at " << cut;
        // Guards the out.size() - 2 below, which would wrap round with fewer than two messages.
        ASSERT_GE(out.size(), 2u) << "cut at " << cut;
        EXPECT_EQ(out.back(), "Failed to load shop item") << "cut at " << cut;
        if (cut < std::size(messages)) {
            EXPECT_EQ(out[out.size() - 2], messages[cut]) << "cut at " << cut;
        } else if (cut < 18) {
            // Cuts 7 to 17 fall within the worker's own lines, and the shop reports them all with
            // the same message.
            EXPECT_EQ(out[out.size() - 2], "Failed to load level worker for shop item") << "cut at " << cut;
        } else {
            EXPECT_EQ(out[out.size() - 2], cut == 18 ? "Expected 'is activatable' flag" : "Expected activatable type name")
                << "cut at " << cut;
        }
    }
}

TEST_F(ShopStockTest, ACountBeyondTheFileKeepsWhatItHasAndACountBelowOneReadsNothing)
{
    bool loaded = true;
    // The count is the largest 32-bit int. Loading stops at the first record that is not there,
    // the third, with the two read before it kept.
    const std::vector<std::string> out =
        Load("2147483647\n" + Join(ItemLines("Crate")) + Join(ItemLines("Box")), &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_THAT(Names(), ElementsAre("Crate", "Box"));
    EXPECT_THAT(out, ElementsAre("Expected shop item display name", "Failed to load shop item"));

    // A count of 0 or less is a valid empty stock, even with a record after it: no message, and
    // the load succeeds.
    for (const char* count : {"0\n", "-3\n"}) {
        EXPECT_THAT(Load(count + Join(ItemLines("Crate")), &loaded), testing::IsEmpty());
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(items.empty());
    }
    EXPECT_EQ(Load("", &loaded).back(), "Expected num shop items");
    EXPECT_FALSE(loaded);
}

TEST_F(ShopStockTest, ANegativeCostAWorkerThatBuildsTheZooAndAnUnknownWorkerAreRefused)
{
    struct Case
    {
        // The index of the line in ItemLines that is replaced by value.
        size_t field;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {3, "-1", "Bad shop item cost"},
        {6, "add_room", "Failed to create level worker for shop item"},
        {6, "characters", "Failed to create level worker for shop item"},
        {6, "add-pet-player", "Failed to create level worker for shop item"},
        {6, "no-such-worker", "Failed to create level worker for shop item"},
        {2, "none.comp", "Failed to load shop comp"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> bad = ItemLines("Bad");
        bad[c.field] = c.value;
        bool loaded = true;
        const std::vector<std::string> out = Load("2\n" + Join(ItemLines("Crate")) + Join(bad), &loaded);
        EXPECT_FALSE(loaded) << c.value;
        EXPECT_THAT(Names(), ElementsAre("Crate")) << c.value;
        // The message may stand among others, so its place is left open; the closing message,
        // checked below, comes last.
        EXPECT_THAT(out, testing::Contains(c.message)) << c.value;
        EXPECT_EQ(out.back(), "Failed to load shop item") << c.value;
    }
    // The costs 0 and the flags 0 are an item like any other.
    std::vector<std::string> free = ItemLines("Free");
    free[3] = "0";
    free[4] = "0";
    free.resize(19);
    free[18] = "0";
    bool loaded = false;
    Load("1\n" + Join(free), &loaded);
    EXPECT_TRUE(loaded);
    ASSERT_THAT(Names(), ElementsAre("Free"));
    EXPECT_FALSE(items[0]->IsVisible());
    EXPECT_EQ(items[0]->GetActivatableType(), "");
}

} // namespace
