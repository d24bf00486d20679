// The Engine's start-up loading, one step a call: which steps run, how many calls the sequence
// takes, and how each failing step ends it.
#include "support/CaseName.h"
#include "support/LoadingTesting.h"

#include "core/state/GameState.h"
#include "runtime/Engine.h"
#include "runtime/ProgressCallback.h"
#include "world/play/EngineLoadStep.h"
#include "world/camera/FirstPersonCamera.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

int g_callbacks = 0;
std::vector<std::string> g_loaded;

void CountCallback() { ++g_callbacks; }

// A state that notes its Load in the shared list and answers as it is told.
class StubState : public EngineState
{
public:
    StubState(std::string name, bool answer) : m_name(std::move(name)), m_answer(answer) {}
    bool Load() override
    {
        g_loaded.push_back(m_name);
        return m_answer;
    }

private:
    std::string m_name;
    bool m_answer;
};

constexpr int STUBS = 20;

std::string StubName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "stub-%02d", i);
    return name;
}

class EngineLoadStep : public LoadingTest
{
protected:
    void SetUp() override
    {
        LoadingTest::SetUp();
        // Registered before the test's own states, each run under the same names.
        for (int i = 0; i < STUBS; ++i) {
            Engine::Instance()->AddState(StubName(i), new StubState(StubName(i), true));
        }
        Engine::Instance()->GetProgressCallback().Set(&CountCallback);
        g_callbacks = 0;
        g_loaded.clear();
    }
    void TearDown() override
    {
        Engine::Instance()->GetProgressCallback().Set(nullptr);
        LoadingTest::TearDown();
    }

    // Calls until one answers true (or the limit); how many answered false.
    static int StepUntilDone(int limit)
    {
        int falses = 0;
        while (falses < limit && !LoadStep()) {
            ++falses;
        }
        return falses;
    }
};

TEST_F(EngineLoadStep, TakesThreeStepsOneForEachStateAndFiveMoreThenAnswersTrueEveryCall)
{
    // Earlier tests of the process leave their states registered too.
    const int states = static_cast<int>(Engine::Instance()->GetStates().size());
    ASSERT_GE(states, STUBS + 2) << "the stubs and the fixture's two states";
    const int before = 3 + states + 5;
    EXPECT_EQ(StepUntilDone(1000), before);
    EXPECT_EQ(g_callbacks, before + 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(LoadStep());
    }
    EXPECT_EQ(g_callbacks, before + 4) << "the callback runs on every call, after completion too";

    // Every state loaded once, in name order.
    ASSERT_EQ(static_cast<int>(g_loaded.size()), STUBS);
    for (int i = 0; i < STUBS; ++i) {
        EXPECT_EQ(g_loaded[static_cast<size_t>(i)], StubName(i));
    }
    EXPECT_TRUE(Console().empty());
}

TEST_F(EngineLoadStep, FirstStepSetsTheVolumesFromThePlayerSettingsAndTheGravity)
{
    Engine* engine = Engine::Instance();
    engine->GetGameState()->SetValue("sound", "0.25", false);
    engine->GetGameState()->SetValue("music", "0", false);
    engine->SetConfigValue("gravity", "42");
    EXPECT_FALSE(LoadStep());
    EXPECT_FLOAT_EQ(sound->GetWavVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sound->GetSongVolume(), 0.0f);
    EXPECT_FLOAT_EQ(RCPtr<FirstPersonCamera>(new FirstPersonCamera)->GetGravity(), 42.0f);
    engine->SetConfigValue("gravity", "100");
}

// A failing step reports once and ends the loading: every later call answers false without the
// callback, and nothing after it runs.
struct FailingStep
{
    const char* what;
    const char* key;  // a setting to spoil, or null
    const char* value;
    int failingStub;  // the stub whose Load answers false, or -1
    bool noDemoLevel;
    const char* message;  // the console line, "" for none
    int statesLoaded;
};

class EngineLoadStepFailure : public EngineLoadStep, public testing::WithParamInterface<FailingStep>
{
};

TEST_P(EngineLoadStepFailure, EndsTheLoadingForGood)
{
    const FailingStep& step = GetParam();
    Engine* engine = Engine::Instance();
    const std::string saved = step.key ? engine->GetConfigValue(step.key) : "";
    if (step.key) {
        engine->SetConfigValue(step.key, step.value);
    }
    if (step.noDemoLevel) {
        std::filesystem::remove(Folder().Path() / "demo.tovu2");
    }
    if (step.failingStub >= 0) {
        engine->AddState(StubName(step.failingStub), new StubState(StubName(step.failingStub), false));
    }
    testing::internal::CaptureStdout();
    const int falses = StepUntilDone(200);
    testing::internal::GetCapturedStdout();
    if (step.key) {
        engine->SetConfigValue(step.key, saved.c_str());
    }

    EXPECT_EQ(falses, 200) << "loading never completes";
    const int callbacks = g_callbacks;
    EXPECT_LT(callbacks, StepsBeforeDone() + 1);
    EXPECT_FALSE(LoadStep());
    EXPECT_EQ(g_callbacks, callbacks) << "no callback after the failure";
    EXPECT_EQ(static_cast<int>(g_loaded.size()), step.statesLoaded);
    const std::vector<std::string> expected =
        *step.message ? std::vector<std::string>{step.message} : std::vector<std::string>{};
    EXPECT_EQ(Console(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, EngineLoadStepFailure,
    testing::Values(
        FailingStep{"character list", "characters", "no-such-list.txt", -1, false, "Failed to load characters.", 0},
        FailingStep{"a state", nullptr, nullptr, 7, false, "", 8},
        FailingStep{"basic shadow", "shadow", "no-such-shadow.bmp", -1, false, "Failed to load basic shadow.", STUBS},
        FailingStep{"block shadow", "block_shadow", "no-such-block.bmp", -1, false, "Failed to load block shadow.",
                    STUBS},
        FailingStep{"demo level", nullptr, nullptr, -1, true, "Failed to load demo level.", STUBS}),
    CaseName());

TEST(ProgressCallback, WithoutAFunctionSaysSoOnTheConsoleOnly)
{
    ProgressCallback callback;
    testing::internal::CaptureStdout();
    callback.Call();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No callback for progress bar.\n");
}

} // namespace
