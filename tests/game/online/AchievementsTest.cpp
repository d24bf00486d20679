// The achievements page: the statistics rising up the screen, the lowest row drawn, the font's
// two sizes, the fade once the page has passed, and OK.
#include "support/GuiTesting.h"
#include "support/HudTesting.h"
#include "support/OnlineTesting.h"

#include "core/state/GameState.h"
#include "game/online/EsAchievements.h"
#include "game/online/OnlineManager.h"
#include "game/online/StatsPage.h"
#include "render/text/Font.h"
#include "runtime/Engine.h"
#include "zoo/pets/PetCensus.h"
#include "zoo/record/PetPlayerInfo.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The fixture's OK button lies right of this column; the page's centred lines start left of it.
constexpr float BUTTON_COLUMN_FROM = 16.0f;

void ListThreeCats(std::vector<CensusPet>* out) { *out = {{"cat", false, 0.5f, 0}, {"cat", false, 0.5f, 0}, {"cat", true, 0.2f, 0}}; }

class Achievements : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        cheri = AddCheriFace();
        ASSERT_NE(cheri, nullptr);
        // The OK button below the lowest value's rows (13.1 to 14.1), clear of the page's rising.
        Folder().Write("achievements-gui.txt",
                       "// File version\n1\n1\ngui-text-button\nok-button\n0\n4\n2\n19\n14.5\nOK\nface\n1\n");
        ASSERT_TRUE(LoadState(*page)) << console;
        Engine::Instance()->AddState("achievements", page.GetPtr());
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        page->SetNextStateName(nameB);
    }
    void TearDown() override
    {
        SetPetLister(nullptr);
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        GuiTest::TearDown();
    }

    // The rows where the page's prints began this frame, each once.
    std::set<float> PageRows()
    {
        std::set<float> rows;
        for (const auto& cell : PrintCells(*gl)) {
            if (cell.first < BUTTON_COLUMN_FROM) {
                rows.insert(std::round(cell.second * 1000.0f) / 1000.0f);
            }
        }
        return rows;
    }
    static std::set<float> Rounded(std::initializer_list<float> rows)
    {
        std::set<float> rounded;
        for (const float row : rows) {
            rounded.insert(std::round(row * 1000.0f) / 1000.0f);
        }
        return rounded;
    }

    RCPtr<EsAchievements> page = new EsAchievements;
    Font* cheri = nullptr;
};

TEST_F(Achievements, TwoPairsRiseACellASecondTheSecondShowsFromTwoPointNineAndTheFadeAfterTwelvePointEight)
{
    Enter(*page);
    ASSERT_EQ(page->GetCount(), 2);
    EXPECT_EQ(page->GetScrollPosition(), 10.0f);
    const float size = cheri->GetSize();
    bool secondSeen = false;
    bool faded = false;
    // t: how far the page had risen when a frame drew it (the frame's update moves it after).
    float lastT = 0.0f;
    for (int frame = 0; frame < 500 && !faded; ++frame) {
        const float drawn = page->GetScrollPosition();
        const float t = 10.0f - drawn;
        gl->Clear();
        RunFrame();
        EXPECT_EQ(cheri->GetSize(), size);
        EXPECT_LT(page->GetScrollPosition(), drawn);
        if (Engine::Instance()->IsInTransition()) {
            faded = true;
            EXPECT_GT(t, 12.8f);
            EXPECT_LE(lastT, 12.8f);
            break;
        }
        lastT = t;
        const std::set<float> rows = PageRows();
        if (t >= 2.9f + 1e-4f) {
            secondSeen = true;
            EXPECT_EQ(rows, Rounded({drawn, drawn + 2.2f, drawn + 3.9f, drawn + 6.1f})) << t;
        } else if (t < 2.9f - 1e-4f) {
            EXPECT_EQ(rows, Rounded({drawn, drawn + 2.2f})) << t;
        }
    }
    EXPECT_TRUE(secondSeen);
    EXPECT_TRUE(faded);
}

// The page that follows save and quit handles the online replies meanwhile.
TEST_F(Achievements, OnlineRepliesAreHandledWhileThePageShows)
{
    OnlineServerScope online;
    const RCPtr<PetPlayerInfo> record = new PetPlayerInfo(0, "achieve", false, false);
    Engine::Instance()->GetGameState()->AddPlayerInfo(record.GetPtr());
    Enter(*page);
    OnlineManager::Instance()->RequestPlayerId(record.GetPtr());
    ASSERT_TRUE(OnlineServerScope::PumpUntil([&] { return record->GetOnlineId() == 42; }, [&] { RunFrame(); }));
    EXPECT_EQ(OnlineManager::Instance()->GetOnlineId(), 42);
}

TEST_F(Achievements, PairsBelowTheLowestRowWaitTheirTurn)
{
    SetPetLister(&ListThreeCats);
    Engine::Instance()->GetGameState()->AddPlayerInfo(new PetPlayerInfo(0, "ach", false, false));
    Enter(*page);
    // The heart score, the cats, the egg, the rating.
    ASSERT_EQ(page->GetCount(), 4);
    gl->Clear();
    page->Draw2d();
    EXPECT_EQ(PageRows(), Rounded({10.0f, 12.2f}));
}

// Under the values' rising path the OK button holds a statistic back until its value, filling
// the rows up to a row below its own, has risen clear of the button's top.
TEST_F(Achievements, AStatisticWaitsToShowUntilItsValueIsClearOfTheOkButton)
{
    Folder().Write("achievements-gui.txt",
                   "// File version\n1\n1\ngui-text-button\nok-button\n0\n4\n2\n10\n13\nOK\nface\n1\n");
    const RCPtr<EsAchievements> centred = new EsAchievements;
    ASSERT_TRUE(LoadState(*centred)) << console;
    Engine::Instance()->AddState("achievements", centred.GetPtr());
    Enter(*centred);
    struct Case {
        float risen;
        bool shown;
    };
    // The first value at row 12.2 ends at 13.2 until it has risen by 0.2 (to row 13.0); the
    // button's own caption is left out, below row 13.5.
    const Case cases[] = {{0.0f, false}, {0.1f, false}, {0.2f, true}};
    for (const Case& c : cases) {
        while (10.0f - centred->GetScrollPosition() < c.risen) {
            RunFrame();
        }
        const float drawn = centred->GetScrollPosition();
        gl->Clear();
        RunFrame();
        std::set<float> rows;
        for (const float row : PageRows()) {
            if (row < 13.5f) {
                rows.insert(row);
            }
        }
        EXPECT_EQ(rows, c.shown ? Rounded({drawn, drawn + 2.2f}) : std::set<float>()) << "risen " << 10.0f - drawn;
    }
}

TEST_F(Achievements, OkLeavesAtOnceForTheNextState)
{
    Enter(*page);
    RunFrame();
    ClickCell(21.0f, 15.5f);
    EXPECT_EQ(Current(), b.GetPtr());
    EXPECT_FALSE(Engine::Instance()->IsInTransition());
}

TEST_F(Achievements, ALayoutWithoutItsOkButtonFailsTheLoad)
{
    Folder().Write("achievements-gui.txt", "// File version\n1\n1\ngui-text-button\nother\n0\n4\n2\n10\n21\nOK\nface\n1\n");
    const RCPtr<EsAchievements> broken = new EsAchievements;
    EXPECT_FALSE(LoadState(*broken));
    EXPECT_THAT(console, testing::HasSubstr("Failed to load achievements GUI"));
}

} // namespace
