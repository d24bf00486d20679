// The statistics against a progress file saved before they were named in one place: each reads
// its own counter of that file and shows it under its own label on the statistics page.
#include "support/EngineTesting.h"

#include "core/files/SaveDir.h"
#include "core/state/GameState.h"
#include "game/online/StatsPage.h"
#include "runtime/Engine.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/Statistics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

using namespace Tovu;

namespace
{

class StatisticsTest : public TovuTest::EngineTest
{
protected:
    void TearDown() override
    {
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        EngineTest::TearDown();
    }
};

TEST_F(StatisticsTest, EachReadsItsOwnCounterOfAnOlderFileAndShowsItUnderItsLabel)
{
    struct Case
    {
        Statistic statistic;
        const char* label;
        // The counter's value in "full-progress.txt": each counter holds a number of its own.
        int saved;
    };
    const Case cases[] = {
        {Statistic::PETS_EATEN, "Number of eaten pets", 1},
        {Statistic::EGGS_HATCHED, "Number of eggs you hatched", 2},
        {Statistic::FRUIT_EATEN, "Amount of fruit eaten", 3},
        {Statistic::FENCES_MOVED, "Number of Fences moved", 4},
        {Statistic::GATES_MOVED, "Number of Gates moved", 5},
        {Statistic::ROCKS_MOVED, "Number of rocks moved", 6},
    };
    PetPlayerInfo* const record = new PetPlayerInfo(0, "keeper", false, false);
    Engine::Instance()->GetGameState()->AddPlayerInfo(record);
    std::filesystem::copy_file(std::string(TOVU_TEST_DATA_DIR) + "/full-progress.txt", record->GetProgressFileName());
    ASSERT_TRUE(record->LoadProgress());

    StatsPage* const page = StatsPage::Instance();
    std::map<std::string, std::string> shown;
    for (int i = 0, count = page->Build(); i < count; ++i) {
        shown[page->GetLabel(i)] = page->GetValue(i);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(record->GetStat(c.statistic), c.saved);
        EXPECT_EQ(shown[c.label], std::to_string(c.saved));
    }
}

} // namespace
