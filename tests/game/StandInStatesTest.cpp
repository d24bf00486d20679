// The screen that stands in for the game's demo until that is built: what it does and where it
// goes.
#include "support/GuiTesting.h"
#include "support/TestBitmap.h"

#include "game/StandInStates.h"
#include "gui/ScreenStyle.h"
#include "runtime/Engine.h"

#include <gtest/gtest.h>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int KEY_A = 65;

class StandIns : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Engine* engine = Engine::Instance();
        // The recording state takes the name "pet-title", so a test can tell that the demo reached
        // the title by comparing the current state's pointer with this one.
        title = new RecordingState;
        engine->AddState("pet-title", title.GetPtr());
    }
    void TearDown() override
    {
        SetScreenStyle(nullptr);
        GuiTest::TearDown();
    }

    void Enter(const RCPtr<EngineState>& state)
    {
        Engine::Instance()->ChangeStateTo(state, Engine::CHANGE_NOW);
    }
    EngineState* Current() const { return Engine::Instance()->GetCurrentState().GetPtr(); }

    RCPtr<RecordingState> title;
};

TEST_F(StandIns, TheDemoFadesToTheTitleAfterItsTimeOrGoesAtOnceOnAKeyReleaseOrAClick)
{
    const RCPtr<EsPetDemoStandIn> demo = new EsPetDemoStandIn;
    Enter(demo);
    EXPECT_FLOAT_EQ(demo->GetTimeout(), 30.0f) << "demo-max-time";
    // The press must leave the demo in place. The release then changes the state with no frame run
    // in between, so this way out has no fade.
    Engine::Instance()->OnKey(KEY_A, true);
    EXPECT_EQ(Current(), demo.GetPtr());
    Engine::Instance()->OnKey(KEY_A, false);
    EXPECT_EQ(Current(), title.GetPtr());

    Enter(demo);
    Engine::Instance()->OnMouseButton(true, false, false);
    EXPECT_EQ(Current(), demo.GetPtr());
    Engine::Instance()->OnMouseButton(false, false, false);
    EXPECT_EQ(Current(), title.GetPtr());

    Enter(demo);
    // Elapsed time is set equal to the 30 second timeout, so the next single frame starts the
    // fade.
    demo->SetElapsedTime(30.0f);
    testing::internal::CaptureStdout();
    RunFrame();
    // The demo stays current while it fades out; the title replaces it only later.
    EXPECT_EQ(Current(), demo.GetPtr());
    EXPECT_EQ(Engine::Instance()->GetFadeMode(), Engine::FADING_OUT);
    // The cap of 200 frames makes a fade that never ends fail the last check instead of hanging
    // the test.
    for (int i = 0; i < 200 && Engine::Instance()->IsInTransition(); ++i) {
        RunFrame();
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Current(), title.GetPtr());
}

} // namespace
