// The screens that stand in for the game's main play state, start and demo until those are
// built: what each does and where each goes.
#include "support/GuiTesting.h"
#include "support/TestBitmap.h"

#include "core/GameState.h"
#include "game/PetPlayerNameEditDelete.h"
#include "game/PetStyle.h"
#include "game/StandInStates.h"
#include "gui/ScreenStyle.h"
#include "runtime/Engine.h"
#include "runtime/PlayerNames.h"
#include "world/FirstPersonCamera.h"

#include <gtest/gtest.h>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int KEY_ENTER = 13;
constexpr int KEY_A = 65;

class StandIns : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Engine* engine = Engine::Instance();
        title = new RecordingState;
        options = new RecordingState;
        engine->AddState("pet-title", title.GetPtr());
        engine->AddState("options", options.GetPtr());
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
    RCPtr<RecordingState> options;
};

TEST_F(StandIns, ThePlayStateLoadMakesTheGameStyleCurrentAndSetsTheProfileFileHook)
{
    SetScreenStyle(nullptr);
    PlayerNames::Instance()->SetEditDeleteHook(nullptr);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(RCPtr<EsPetMainStandIn>(new EsPetMainStandIn)->Load());
    testing::internal::GetCapturedStdout();
    EXPECT_NE(dynamic_cast<PetStyle*>(GetScreenStyle()), nullptr);
    EXPECT_NE(dynamic_cast<PetPlayerNameEditDelete*>(PlayerNames::Instance()->GetEditDeleteHook()), nullptr);
    PlayerNames::Instance()->SetEditDeleteHook(nullptr);
}

TEST_F(StandIns, TheStartShowsPlayerZerosNameAndGoesOnIntoTheZooOrBackToTheMenu)
{
    Engine* engine = Engine::Instance();
    const RCPtr<RecordingState> menu = new RecordingState;
    const RCPtr<RecordingState> zoo = new RecordingState;
    engine->AddState("pet-main-menu", menu.GetPtr());
    engine->AddState("pet-main", zoo.GetPtr());
    const RCPtr<EsPetStartStandIn> start = new EsPetStartStandIn;
    engine->GetGameState()->ClearPlayerInfos();
    engine->GetGameState()->AddPlayerInfo(new PlayerInfo(0, "bob", false, false));
    struct Case
    {
        const char* what;
        int key;
        bool pressedHere;
        EngineState* after;
    };
    const Case cases[] = {
        {"Enter released", KEY_ENTER, true, zoo.GetPtr()},
        {"another key released", KEY_A, true, menu.GetPtr()},
        {"the release of the Enter that finished the name", KEY_ENTER, false, start.GetPtr()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(start);
        ASSERT_TRUE(start->GetText());
        EXPECT_EQ(start->GetTextCamera()->GetOrientation()->GetZ(), 5.0f) << "seen as a line of three letters";
        if (c.pressedHere) {
            engine->OnKey(c.key, true);
            EXPECT_EQ(Current(), start.GetPtr()) << "a press alone";
        }
        engine->OnKey(c.key, false);
        EXPECT_EQ(Current(), c.after);
    }
    Enter(start);
    engine->OnMouseButton(true, false, false);
    EXPECT_EQ(Current(), start.GetPtr()) << "a press alone";
    engine->OnMouseButton(false, false, false);
    EXPECT_EQ(Current(), menu.GetPtr());

    engine->GetGameState()->ClearPlayerInfos();
    Enter(start);
    EXPECT_EQ(start->GetTextCamera()->GetOrientation()->GetZ(), 2.0f) << "no record: an empty line";
}

TEST_F(StandIns, TheDemoFadesToTheTitleAfterItsTimeOrGoesAtOnceOnAKeyReleaseOrAClick)
{
    const RCPtr<EsPetDemoStandIn> demo = new EsPetDemoStandIn;
    Enter(demo);
    EXPECT_FLOAT_EQ(demo->GetTimeout(), 30.0f) << "demo-max-time";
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
    demo->SetElapsedTime(30.0f);
    testing::internal::CaptureStdout();
    RunFrame();
    EXPECT_EQ(Current(), demo.GetPtr());
    EXPECT_EQ(Engine::Instance()->GetFadeMode(), Engine::FADING_OUT);
    for (int i = 0; i < 200 && Engine::Instance()->IsInTransition(); ++i) {
        RunFrame();
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Current(), title.GetPtr());
}

} // namespace
