// The loading screen's base: one loading step a draw under the progress bar, the gauge made at
// the first draw, what happens once loading is complete, and the callback that raises the bar.
#include "support/LoadingTesting.h"

#include "gui/screens/FileCheckState.h"
#include "gui/elements/PowerGuage.h"
#include "runtime/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

class TestLoadingScreen : public FileCheckState
{
public:
    void OnLoaded() override { ++loaded; }
    int loaded = 0;
};

// A progress bar that is not a loading screen.
class OtherBar : public EngineStateProgressBar
{
};

class FileCheck : public LoadingTest
{
protected:
    void SetUp() override
    {
        LoadingTest::SetUp();
        screen = new TestLoadingScreen;
        Engine::Instance()->AddState("loading-screen", screen.GetPtr());
        Engine::Instance()->ChangeStateTo(screen, StateChange::NOW);
        gl->Clear();
    }
    void TearDown() override
    {
        Engine::Instance()->GetProgressCallback().Set(nullptr);
        Engine::Instance()->SetConfigValue("load_test", "n");
        LoadingTest::TearDown();
    }

    // Frames until the screen has seen loading complete (or the limit).
    int DrawUntilLoaded(int limit)
    {
        int frames = 0;
        while (frames < limit && screen->loaded == 0 && Console().empty()) {
            RunFrame();
            ++frames;
        }
        return frames;
    }

    // The right edge, in drawing units, of the last quad drawn with the gauge's fill picture.
    float FillRight() const
    {
        const std::vector<RecordingGL::Call> quads = gl->Named("DrawQuad");
        return quads.empty() ? std::nanf("") : quads.back().args.at(8);
    }

    RCPtr<TestLoadingScreen> screen;
};

TEST_F(FileCheck, TheFirstDrawReplacesTheMaximumOfOneHundredAndMakesTheGauge)
{
    Engine::Instance()->SetConfigValue("max_progress", "25.9");
    EXPECT_EQ(screen->GetProgressMax(), 100);
    EXPECT_EQ(screen->GetGauge(), nullptr);
    screen->DrawProgress();
    EXPECT_EQ(gl->Count("DrawQuad"), 0) << "no gauge yet: nothing drawn";

    RunFrame();
    EXPECT_EQ(screen->GetProgressMax(), 25);
    ASSERT_NE(screen->GetGauge(), nullptr);
    EXPECT_EQ(screen->GetProgress(), 1) << "the step's callback raised the bar";
    EXPECT_TRUE(Console().empty());
    Engine::Instance()->SetConfigValue("max_progress", "40");
}

TEST_F(FileCheck, LoadsToTheEndAndMovesOnWithTheConsoleClearedOnBlack)
{
    const int expected = StepsBeforeDone() + 1;
    Engine::Instance()->SetClearColour(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(DrawUntilLoaded(1000), expected);
    EXPECT_EQ(screen->loaded, 1);
    EXPECT_EQ(screen->GetProgress(), expected);
    gl->Clear();
    RunFrame();
    EXPECT_EQ(gl->Named("InitFrame").at(0).args, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(screen->loaded, 2) << "each draw after completion moves on again; the screen's OnLoaded leaves it";
}

TEST_F(FileCheck, InLoadTestModeReportsLoadedOkOnEveryDrawAndStays)
{
    Engine::Instance()->SetConfigValue("load_test", "y");
    testing::internal::CaptureStdout();
    DrawUntilLoaded(1000);
    RunFrame();
    RunFrame();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(screen->loaded, 0);
    EXPECT_EQ(Console(), (std::vector<std::string>{"Loaded ok.", "Loaded ok.", "Loaded ok."}));
    EXPECT_EQ(Engine::Instance()->GetCurrentState().GetPtr(), screen.GetPtr());
}

TEST_F(FileCheck, WithoutItsTimerFileTheBarIsEmptyAndLoadingGoesOn)
{
    Engine::Instance()->SetConfigValue("loadtimer", "no-such-timer.txt");
    testing::internal::CaptureStdout();
    RunFrame();
    RunFrame();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Console(), (std::vector<std::string>{"Bad timer file.", "Failed to load timer."}));
    EXPECT_EQ(screen->GetProgress(), 2);
}

// The gauge shows count / maximum: with a maximum of 0 (the system never sets one) that is not
// a number at a count of 0, drawn empty, and infinite after, drawn full.
TEST_F(FileCheck, AMaximumOfZeroDrawsEmptyAtCountZeroAndFullAfter)
{
    RunFrame();
    screen->SetProgressMax(0);
    screen->ResetProgress();
    gl->Clear();
    screen->DrawProgress();
    EXPECT_TRUE(std::isnan(screen->GetGauge()->GetValue()));
    EXPECT_FLOAT_EQ(FillRight(), 6.2f * 0.25f - 3.1f);
    screen->IncProgress();
    gl->Clear();
    screen->DrawProgress();
    EXPECT_TRUE(std::isinf(screen->GetGauge()->GetValue()));
    EXPECT_FLOAT_EQ(FillRight(), 17.8f * 0.25f - 3.1f);
}

TEST_F(FileCheck, TheCallbackRaisesTheFirstProgressBarItFindsCurrentAndNoOther)
{
    Engine* engine = Engine::Instance();
    const RCPtr<OtherBar> other = new OtherBar;
    engine->AddState("other-bar", other.GetPtr());

    // A fresh loading screen: no bar fixed yet, and the current state is not one.
    const RCPtr<TestLoadingScreen> fresh = new TestLoadingScreen;
    engine->AddState("loading-screen", fresh.GetPtr());
    engine->ChangeStateTo(a, StateChange::NOW);
    LoadProgressCallback();
    EXPECT_EQ(fresh->GetProgress(), 0);
    EXPECT_EQ(other->GetProgress(), 0);

    engine->ChangeStateTo(fresh, StateChange::NOW);
    LoadProgressCallback();
    engine->ChangeStateTo(other, StateChange::NOW);
    LoadProgressCallback();
    EXPECT_EQ(fresh->GetProgress(), 2);
    EXPECT_EQ(other->GetProgress(), 0);
}

TEST_F(FileCheck, LeavesTheConsoleAndTheTimerAloneOnActivation)
{
    testing::internal::CaptureStdout();
    Engine::Instance()->ReportError("kept");
    testing::internal::GetCapturedStdout();
    screen->SetElapsedTime(5.0f);
    screen->SetActive(true);
    EXPECT_FLOAT_EQ(screen->GetElapsedTime(), 5.0f);
    EXPECT_EQ(Console(), std::vector<std::string>{"kept"});
}

} // namespace
