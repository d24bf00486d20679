// The counters top right on the recording renderer at 0.03333 s a frame: pending hearts moved
// one at a time with the bonus sound and the first-hearts hint, the heart count centred on the
// heart, the pet count with its label, one timer for every viewport.
#include "support/GuiTesting.h"
#include "support/HudTesting.h"
#include "support/TestBitmap.h"
#include "support/TestFont.h"

#include "core/state/GameState.h"
#include "game/play/HudCounters.h"
#include "render/text/Font.h"
#include "render/text/FontManager.h"
#include "runtime/Engine.h"
#include "zoo/items/PetCounters.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Tovu;
using TovuTest::RecordingGL;

namespace
{

constexpr double kFrame = 0.03333;

class HudCountersTest : public TovuTest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Folder().Write("heart4.bmp", TovuTest::MakeBmp(4, 4, TovuTest::Rgb{255, 0, 0}));
        Folder().Write("heart4_a.bmp", TovuTest::MakeBmp(4, 4, TovuTest::Rgb{255, 255, 255}));
        Folder().Write("pet-count.bmp", TovuTest::MakeBmp(4, 4, TovuTest::Rgb{255, 128, 0}));
        Folder().Write("pet-count-a.bmp", TovuTest::MakeBmp(4, 4, TovuTest::Rgb{255, 255, 255}));
        // The counters' face.
        cheri = AddCheriFace();
        ASSERT_NE(cheri, nullptr);
        TutorialBox::Instance()->Unlock();
        TutorialBox::Instance()->Clear();
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        ResetPetCounters();
    }

    void TearDown() override
    {
        TutorialBox::Instance()->Clear();
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        GuiTest::TearDown();
    }

    RCPtr<PetPlayerInfo> AddRecord(const std::string& name)
    {
        const RCPtr<PetPlayerInfo> record = new PetPlayerInfo(0, name, false, false);
        Engine::Instance()->GetGameState()->AddPlayerInfo(record.GetPtr());
        return record;
    }

    // A frame of the play state's viewport pass for each player given.
    void Frame(const std::vector<int>& players)
    {
        RunFrame(kFrame);
        for (const int player : players) {
            DrawHudCounters(player);
        }
    }

    int BonusSounds() const
    {
        int count = 0;
        for (const std::string& call : sound->calls) {
            count += call.rfind("PlayWav ", 0) == 0 && call.find("/golf14-bonus.wav 1.000000") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    Font* cheri = nullptr;
};

TEST_F(HudCountersTest, PendingHeartsComeInOneEveryFourthFrameEachWithTheSoundAndTheHintOnce)
{
    const RCPtr<PetPlayerInfo> record = AddRecord("ann");
    record->AddPendingHearts(5);
    std::vector<int> hearts;
    for (int frame = 1; frame <= 24; ++frame) {
        Frame({0});
        hearts.push_back(record->GetHearts());
    }
    EXPECT_EQ(hearts, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 5}));
    EXPECT_EQ(record->GetPendingHearts(), 0);
    EXPECT_EQ(BonusSounds(), 5);
    EXPECT_TRUE(record->GetTutorialFlag(3));
    EXPECT_FALSE(TutorialBox::Instance()->GetPages().empty());
    EXPECT_EQ(TutorialBox::Instance()->GetQueueLength(), 0u) << "the hint once";
}

TEST_F(HudCountersTest, SpentHeartsLeaveTheTotalInOneStep)
{
    const RCPtr<PetPlayerInfo> record = AddRecord("ann");
    record->AddHearts(30);
    record->AddPendingHearts(-25);
    for (int frame = 0; frame < 4; ++frame) {
        Frame({0});
    }
    EXPECT_EQ(record->GetHearts(), 5);
    EXPECT_EQ(record->GetPendingHearts(), 0);
    EXPECT_EQ(BonusSounds(), 1);
    EXPECT_TRUE(record->GetTutorialFlag(3));
}

TEST_F(HudCountersTest, TheHeartCountIsCentredOnTheHeartAndThePetsAreCountedWithTheirLabel)
{
    struct Case
    {
        int hearts;
        int pets;
        float heartTextX;
        float heartTextY;
        const char* label;
    };
    // "vnx-heart-x" is 21, the heart two columns wide: one digit of the test font, 1.04 columns,
    // centred at 21.48; three, 3.12 columns at the counters' size, drawn at the 1.5 columns the
    // heart gives a count, from 21.25, their row raised to 0.2404 so that their middle stays on
    // row 1.0.
    for (const Case c : {Case{0, 0, 21.48f, 0.5f, "Pets"}, Case{123, 1, 21.25f, 0.2404f, "Pet"},
                         Case{7, 2, 21.48f, 0.5f, "Pets"}, Case{5, 99, 21.48f, 0.5f, "Pets"}}) {
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        const RCPtr<PetPlayerInfo> record = AddRecord("ann");
        record->AddHearts(c.hearts);
        ResetPetCounters();
        for (int i = 0; i < c.pets; ++i) {
            CountHatchedHerbivore();
        }
        cheri->SetSize(1.0f);
        gl->Clear();
        DrawHudCounters(0);
        const std::vector<std::pair<float, float>> prints = TovuTest::PrintCells(*gl);
        ASSERT_EQ(prints.size(), 3u) << c.hearts;
        EXPECT_NEAR(prints[0].first, c.heartTextX, 1e-4f) << c.hearts;
        EXPECT_NEAR(prints[0].second, c.heartTextY, 1e-4f) << c.hearts;
        EXPECT_NEAR(prints[1].first, 21.2f, 1e-4f);
        EXPECT_NEAR(prints[1].second, 1.9f, 1e-4f);
        EXPECT_NEAR(prints[2].first, 21.2f, 1e-4f);
        // Text printed at row y in size s fills the rows y + 1 - s to y + 1 of the flat screen: the
        // label's band (half the size) lies below the count's (the counters' size, 1), both on the
        // critter face (rows 1.7 to 3.7), so the two never overlap.
        const float countTop = prints[1].second + 1.0f - 1.0f;
        const float countBottom = prints[1].second + 1.0f;
        const float labelTop = prints[2].second + 1.0f - 0.5f;
        const float labelBottom = prints[2].second + 1.0f;
        EXPECT_GE(countTop, 1.7f);
        EXPECT_GE(labelTop, countBottom);
        EXPECT_LE(labelBottom, 3.7f);
        EXPECT_EQ(cheri->GetSize(), 1.0f) << "the font's size comes back";
        // Each character advances the pen once: the digits of both numbers and the label's letters.
        size_t advances = 0;
        for (const RecordingGL::Call& call : gl->Named("Translate")) {
            advances += call.args.size() == 3 && call.args[0] > 0.0f && call.args[1] == 0.0f && call.args[2] == 0.0f ? 1 : 0;
        }
        const size_t digits = std::to_string(c.hearts).size() + std::to_string(c.pets).size();
        EXPECT_EQ(advances, digits + std::string(c.label).size()) << c.label;
    }
}

TEST_F(HudCountersTest, EveryViewportMovesItsOwnPlayersHeartsOnOneTimer)
{
    const RCPtr<PetPlayerInfo> first = AddRecord("ann");
    const RCPtr<PetPlayerInfo> second = AddRecord("bea");
    first->AddPendingHearts(10);
    second->AddPendingHearts(10);
    for (int frame = 0; frame < 8; ++frame) {
        Frame({0, 1});
    }
    // Each viewport's call adds its frame time to the one timer: at this frame time the second
    // call of every other frame finds it past 0.1 s, so the second viewport's player takes each
    // heart (the first one's wait while both have some).
    EXPECT_EQ(first->GetHearts(), 0);
    EXPECT_EQ(second->GetHearts(), 4);
}

TEST_F(HudCountersTest, APlayerWithoutARecordGetsNothingDrawn)
{
    gl->Clear();
    DrawHudCounters(0);
    DrawHudCounters(3);
    EXPECT_EQ(gl->Count("DrawQuad"), 0);
    EXPECT_TRUE(TovuTest::PrintCells(*gl).empty());
}

} // namespace
