// The statistics page: the heart score, the zoo's pets by species, eggs and grown pets, the
// record's counts and the rating; and the species counts for the online statistics.
#include "support/EngineTesting.h"

#include "core/state/GameState.h"
#include "core/base/Random.h"
#include "game/online/StatsPage.h"
#include "runtime/Engine.h"
#include "zoo/pets/PetCensus.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/pets/PetSettings.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Fills an in-memory list of pets and a fresh player record, builds the statistics page from them
// and compares its rows as label and value pairs. The fixture installs ListTestZoo as the pet
// lister, so a pet pushed into Zoo() is seen by the next build with no further step. Page() builds
// and then reads the rows back, and Rating() takes the last of them. Hearts and statistics come
// from the record, pets and their sizes from the list, and the rating weighs both.
std::vector<CensusPet>& Zoo()
{
    static std::vector<CensusPet> pets;
    return pets;
}

void ListTestZoo(std::vector<CensusPet>* out) { *out = Zoo(); }

using Pairs = std::vector<std::pair<std::string, std::string>>;

class StatsPageTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // One test below reloads the pet settings with a changed pet-max-size, so each test reads
        // them again before it starts.
        ReloadPetSettings();
        SetPetLister(&ListTestZoo);
        Fresh();
    }
    // An empty zoo and a new record.
    void Fresh()
    {
        Zoo().clear();
        // The old record goes first, so that the new one is the only one listed and no hearts or
        // statistics carry over between the rows of a table test.
        records()->ClearPlayerInfos();
        player = new PetPlayerInfo(0, "stats", false, false);
        records()->AddPlayerInfo(player.GetPtr());
    }
    void TearDown() override
    {
        // Uninstalled so that later tests in the same process do not list this file's pets.
        SetPetLister(nullptr);
        records()->ClearPlayerInfos();
        EngineTest::TearDown();
    }
    static GameState* records() { return Engine::Instance()->GetGameState(); }

    static Pairs Page()
    {
        const StatsPage* page = StatsPage::Instance();
        const int count = StatsPage::Instance()->Build();
        Pairs pairs;
        for (int i = 0; i < count; ++i) {
            pairs.emplace_back(page->GetLabel(i), page->GetValue(i));
        }
        return pairs;
    }
    // Each call builds the page again, so a rating that is drawn at random is drawn afresh.
    static std::string Rating() { return Page().back().second; }
    static void AddPet(const std::string& species, float size, bool egg = false, int state = 0)
    {
        Zoo().push_back(CensusPet{species, egg, size, state});
    }
    void Stat(Statistic statistic, int times)
    {
        for (int i = 0; i < times; ++i) {
            player->IncStat(statistic);
        }
    }

    // Holds its own reference, so the record outlives ClearPlayerInfos, which drops it from the
    // game state.
    RCPtr<PetPlayerInfo> player;
};

TEST_F(StatsPageTest, AnEmptyZooWithNoHeartsGivesTheScoreAndTheRatingOnly)
{
    // No hearts is below the 30 that the other ratings need, and rows whose count is 0 are left
    // out.
    EXPECT_EQ(Page(), (Pairs{{"Your heart score", "0"}, {"Your rating", "Baby zookeeper"}}));
    // Without a record the page is the same.
    records()->ClearPlayerInfos();
    EXPECT_EQ(Page(), (Pairs{{"Your heart score", "0"}, {"Your rating", "Baby zookeeper"}}));
}

TEST_F(StatsPageTest, EveryCountShowsInItsOrderAndSpeciesInByteOrderWithAnS)
{
    player->AddHearts(45);
    AddPet("rabbit", 0.5f);
    // With a largest size of 1.2 a pet is grown above 0.99 * 1.2 = 1.188, so this dino and the cat
    // of 1.19 are the two grown pets.
    AddPet("dino", 1.2f);
    AddPet("cat", 1.19f);
    AddPet("cat", 0.3f);
    // In byte order 'Z' (90) comes before 'c' (99), so Zebras lead the species; an order that
    // ignored case would put them last.
    AddPet("Zebra", 0.3f);
    AddPet("cat", 0.5f, true);
    // Statistic 0 is raised once, statistic 1 twice and so on, so a row that reads the wrong
    // statistic shows a wrong number.
    for (int index = 0; index < NUM_STATISTICS; ++index) {
        Stat(static_cast<Statistic>(index), index + 1);
    }
    // The rating follows from 1 eaten, 2 grown and 1 egg: eaten does not exceed grown, but grown
    // exceeds eggs.
    EXPECT_EQ(Page(), (Pairs{{"Your heart score", "45"},
                             {"Number of Zebras", "1"},
                             {"Number of cats", "2"},
                             {"Number of dinos", "1"},
                             {"Number of rabbits", "1"},
                             {"Number of eggs", "1"},
                             {"Number of eggs you hatched", "2"},
                             {"Number of fully grown pets", "2"},
                             {"Number of eaten pets", "1"},
                             {"Amount of fruit eaten", "3"},
                             {"Number of Fences moved", "4"},
                             {"Number of Gates moved", "5"},
                             {"Number of rocks moved", "6"},
                             {"Your rating", "Generous feeder"}}));
}

TEST_F(StatsPageTest, EggsGrowthAndTheStatesThatCountNowhere)
{
    player->AddHearts(30);
    // An egg of full size is neither a cat nor grown; pets removed or being eaten count nowhere.
    AddPet("cat", 1.2f, true);
    AddPet("cat", 1.2f, false, 2);
    AddPet("cat", 1.2f, false, 9);
    AddPet("cat", 1.2f, true, 9);
    // 0.99 of the largest size is not grown; just above it is.
    AddPet("rabbit", 0.99f * 1.2f);
    Pairs page = Page();
    // With nothing eaten, nothing grown and one egg no fixed rule applies, so the rating is a
    // random one and is left out of the comparison.
    page.pop_back();
    EXPECT_EQ(page, (Pairs{{"Your heart score", "30"}, {"Number of rabbits", "1"}, {"Number of eggs", "1"}}));
    // The rabbit was added last, so back() is the rabbit. Its size becomes about 1.1881, just over
    // the limit of 1.188.
    Zoo().back().size = 0.9901f * 1.2f;
    // Row 3 follows the score, the rabbits and the eggs.
    EXPECT_EQ(Page()[3], (std::pair<std::string, std::string>{"Number of fully grown pets", "1"}));
}

TEST_F(StatsPageTest, TheRatingTakesTheFirstRuleThatApplies)
{
    struct Row
    {
        const char* what;
        int hearts;
        int eaten;
        int grown;
        int eggs;
        const char* rating;
    };
    // Each row but the last also meets a later rule, so the order of the rules is tested: 5 eaten
    // against 0 grown would be Heartless with one heart more, and 1 grown against 0 eggs would be
    // Generous feeder if eaten did not come first.
    const Row rows[] = {
        {"29 hearts whatever else", 29, 5, 0, 0, "Baby zookeeper"},
        {"more eaten than grown", 30, 2, 1, 0, "Heartless"},
        {"more grown than eggs", 30, 1, 2, 1, "Generous feeder"},
        {"no eggs", 30, 0, 0, 0, "Hatching expert"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Fresh();
        player->AddHearts(row.hearts);
        Stat(Statistic::PETS_EATEN, row.eaten);
        for (int i = 0; i < row.grown; ++i) {
            AddPet("cat", 1.2f);
        }
        for (int i = 0; i < row.eggs; ++i) {
            AddPet("cat", 0.2f, true);
        }
        EXPECT_EQ(Rating(), row.rating);
    }
}

TEST_F(StatsPageTest, WithEatenGrownAndEggsEqualTheRatingIsOneOfTenFromTheSeededSource)
{
    player->AddHearts(100);
    Stat(Statistic::PETS_EATEN, 1);
    AddPet("cat", 1.2f);
    AddPet("cat", 0.2f, true);
    const std::vector<std::string> names = {"Patient", "Likeable", "Strict", "A bit Lazy", "Kindly",
                                            "Fruit face", "Tree hugger", "explorer", "Pet lover", "Buzy bee"};
    SeedRand(7);
    const int draw = Rand() % 10;
    // Seeded again so that the build makes the same first draw as the line above; without this it
    // would take the second number.
    SeedRand(7);
    EXPECT_EQ(Rating(), names[static_cast<size_t>(draw)]);
    std::vector<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string rating = Rating();
        EXPECT_THAT(names, testing::Contains(rating));
        if (std::find(seen.begin(), seen.end(), rating) == seen.end()) {
            seen.push_back(rating);
        }
    }
    // Equal sizes mean that each of the ten names came up at least once in the 200 builds.
    EXPECT_EQ(seen.size(), names.size());
}

TEST_F(StatsPageTest, ABadLargestSizeFallsBackSoNothingDividesByZero)
{
    LoadSettings("pet-max-size 0\n");
    testing::internal::CaptureStdout();
    ReloadPetSettings();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Bad pet-max-size"), std::string::npos);
    player->AddHearts(30);
    // The fallback acts like a largest size of 1.2: 1.19 is over 1.188 and counts as grown, while
    // the cat of size 0 does not.
    AddPet("cat", 1.19f);
    AddPet("cat", 0.0f);
    const Pairs page = Page();
    EXPECT_EQ(page[2], (std::pair<std::string, std::string>{"Number of fully grown pets", "1"}));
}

TEST_F(StatsPageTest, TheSpeciesCountsGiveFourPairsAndLeaveThePage)
{
    AddPet("rabbit", 0.5f);
    AddPet("rabbit", 0.5f);
    AddPet("squirrel", 0.5f);
    AddPet("dino", 1.0f);
    AddPet("dog", 1.0f);
    AddPet("cat", 0.5f, true);
    // State 9 keeps this rabbit out, so the first pair stays at 2 and not 3.
    AddPet("rabbit", 0.5f, false, 9);
    const int count = StatsPage::Instance()->Build();
    // Starts with a pair that must vanish, which shows that the call replaces the contents and
    // does not append to them.
    std::vector<std::pair<int, int>> counts = {{9, 9}};
    StatsPage::GetSpeciesCounts(&counts);
    EXPECT_EQ(counts, (std::vector<std::pair<int, int>>{{0, 2}, {1, 0}, {2, 1}, {3, 1}}));
    // The page built before the call still has its rows, and a label asked for one past the last
    // row is empty.
    EXPECT_EQ(StatsPage::Instance()->GetCount(), count);
    EXPECT_EQ(StatsPage::Instance()->GetLabel(count), "");
}

} // namespace
