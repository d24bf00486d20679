/*
 * Drives the engine through frames and state changes and checks what comes out at three places:
 * the calls each recording state noted, the calls the recording GL noted, and the engine's own
 * getters. Most tests ask for a change or set a time, run frames, then compare those records. The
 * engine is one shared instance reached through E(), while a and b are the fixture's two states,
 * with a current at the start. Because the GL record keeps growing, tests that look at one frame
 * clear it just before that frame.
 */
#include "runtime/Engine.h"
#include "support/EngineTesting.h"

#include "core/files/SaveDir.h"
#include "render/text/TextWriter.h"
#include "render/gl/TovuGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace Tovu;
using TovuTest::EngineTest;
using TovuTest::RecordingState;

namespace
{

Engine* E() { return Engine::Instance(); }

// The first renderer colour of the frame: the fade colour.
float FirstColourOfFrame(const TovuTest::RecordingGL& gl)
{
    const auto colours = gl.Named("SetColour");
    // NAN stands for a frame that set no colour. Each comparison with it is false, so the greater,
    // less and equal checks below all fail on such a frame instead of passing by chance.
    return colours.empty() ? NAN : colours.front().args[0];
}

} // namespace

TEST_F(EngineTest, ImmediateChangeDeactivatesTheOldStateAndClearsTheConsole)
{
    E()->GetTextWriter()->AddLine("old line");
    E()->ChangeState(nameB, StateChange::NOW);
    // The switch is complete when ChangeState returns; no frame has to run first. The old state
    // gets only its deactivation and the new one only its activation, so neither has drawn or
    // updated yet.
    EXPECT_EQ(E()->GetCurrentState(), b);
    EXPECT_EQ(a->calls, std::vector<std::string>{"SetActive 0"});
    EXPECT_EQ(b->calls, std::vector<std::string>{"SetActive 1"});
    EXPECT_TRUE(E()->GetTextWriter()->GetLines().empty());
    EXPECT_FALSE(E()->IsInTransition());
    EXPECT_EQ(E()->GetCamera(), nullptr);
}

TEST_F(EngineTest, ChangeToTheCurrentStateDoesNothingInEveryMode)
{
    // A change to the current state must not even start a fade, or the screen would go dark and
    // come back for nothing. The empty call list also shows that the state is not switched off and
    // on again.
    for (const StateChange change : {StateChange::FADE_OUT, StateChange::NOW, StateChange::NOW_FADE_IN}) {
        E()->ChangeState(nameA, change);
        EXPECT_FALSE(E()->IsInTransition()) << static_cast<int>(change);
    }
    EXPECT_TRUE(a->calls.empty());
    EXPECT_EQ(E()->GetCurrentState(), a);
}

TEST_F(EngineTest, AChangeToANameNobodyRegisteredIsReportedAndChangesNothing)
{
    const std::string errorLog = GetSaveDir() + "errors.txt";
    // The log is removed first so that the first line read below comes from this test and not from
    // an earlier run.
    std::filesystem::remove(errorLog);
    for (const StateChange change : {StateChange::FADE_OUT, StateChange::NOW, StateChange::NOW_FADE_IN}) {
        const int mode = static_cast<int>(change);
        // The capture is opened and closed once per mode, so each mode has to print the message
        // itself. Googletest allows one stdout capture at a time, so every start needs its
        // matching get.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(E()->ChangeState("no such state", change)) << mode;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("No screen is registered as \"no such state\"."),
                  std::string::npos)
            << mode;
        EXPECT_EQ(E()->GetCurrentState(), a) << mode;
        EXPECT_FALSE(E()->IsInTransition()) << mode;
    }
    std::ifstream log(errorLog);
    std::string first;
    std::getline(log, first);
    // Only the end of the line is compared, because the log puts a prefix before the colon that
    // the console message lacks.
    EXPECT_TRUE(first.ends_with(": No screen is registered as \"no such state\".")) << first;
    EXPECT_TRUE(a->calls.empty());
    EXPECT_TRUE(E()->ChangeState(nameB, StateChange::NOW)) << "a registered name is no error";
    EXPECT_EQ(E()->GetCurrentState(), b);
}

TEST_F(EngineTest, FadeOutSwitchesDuringThe61stFrameAndShowsFullBrightnessOnThe62nd)
{
    LoadSettings("max_delta_t 0.03333\n");
    RunFrame(); // a full step of frame time before the fade starts
    E()->ChangeState(nameB, StateChange::FADE_OUT);
    EXPECT_TRUE(E()->IsInTransition());
    // Sixty steps of 0.03333 s add up to 1.9998 s, just short of two seconds, so the old state is
    // still shown and its colour is still above black. The 61st step reaches 2.03313 s and takes
    // the colour below zero, which is when the states are swapped.
    for (int frame = 1; frame <= 60; ++frame) {
        gl->Clear();
        RunFrame();
        ASSERT_EQ(E()->GetCurrentState(), a) << frame;
        EXPECT_GT(FirstColourOfFrame(*gl), 0.0f) << frame;
    }
    // The waiting state must not be drawn while the old one fades.
    EXPECT_EQ(b->drawCount, 0);
    gl->Clear();
    RunFrame();
    EXPECT_EQ(E()->GetCurrentState(), b);
    EXPECT_EQ(b->drawCount, 1) << "the frame that switches already draws the new state";
    EXPECT_LT(FirstColourOfFrame(*gl), 0.0f) << "and draws it black";
    EXPECT_FALSE(E()->IsInTransition());
    gl->Clear();
    RunFrame();
    EXPECT_FLOAT_EQ(FirstColourOfFrame(*gl), 1.0f);
}

TEST_F(EngineTest, FadeInRisesFromBlackToSteady)
{
    LoadSettings("max_delta_t 0.03333\n");
    RunFrame();
    E()->ChangeState(nameB, StateChange::NOW_FADE_IN);
    EXPECT_EQ(E()->GetCurrentState(), b);
    EXPECT_EQ(E()->GetFadeMode(), FadeMode::FADING_IN);
    int frames = 0;
    float previous = 0.0f;
    // The cap of 100 frames turns a fade that never ends into a failed count instead of a hang.
    while (E()->IsInTransition() && frames < 100) {
        gl->Clear();
        RunFrame();
        ++frames;
        const float colour = FirstColourOfFrame(*gl);
        // Previous starts at 0, so the very first frame must already be brighter than black. The
        // rise is strict, so full brightness may be reached only in the last frame: 60 steps give
        // 1.9998 s of the two seconds, the 61st passes them and the colour stops at 1.
        EXPECT_GT(colour, previous);
        previous = colour;
    }
    EXPECT_EQ(frames, 61);
    EXPECT_FLOAT_EQ(previous, 1.0f);
}

TEST_F(EngineTest, RequestsDuringAFadeAreDroppedExceptSwitchAndFadeIn)
{
    RecordingState* c = new RecordingState;
    E()->AddState(nameA + "c", c);
    RunFrame();
    E()->ChangeState(nameB, StateChange::FADE_OUT);
    RunFrame();
    // With a fade-out to b under way, neither an immediate switch nor a second fade-out may
    // replace it. The fade keeps its mode, and c is not touched.
    E()->ChangeState(nameA + "c", StateChange::NOW);
    E()->ChangeState(nameA + "c", StateChange::FADE_OUT);
    EXPECT_EQ(E()->GetCurrentState(), a);
    EXPECT_EQ(E()->GetFadeMode(), FadeMode::FADING_OUT);
    EXPECT_TRUE(c->calls.empty());

    // This is the one request that cuts through a running fade. It switches at once and starts its
    // own fade from 0, not from the brightness the cut fade had reached.
    E()->ChangeState(nameA + "c", StateChange::NOW_FADE_IN);
    EXPECT_EQ(E()->GetCurrentState().GetPtr(), c);
    EXPECT_EQ(E()->GetFadeMode(), FadeMode::FADING_IN);
    EXPECT_FLOAT_EQ(E()->GetFadeValue(), 0.0f);
    // Eighty frames are more than the 61 a fade takes, so a switch to b that was still pending
    // would have happened by now.
    for (int i = 0; i < 80; ++i) {
        RunFrame();
    }
    EXPECT_EQ(E()->GetCurrentState().GetPtr(), c) << "the cut fade's pending state is dropped";
    EXPECT_TRUE(b->calls.empty());
}

TEST_F(EngineTest, FrameTimeIsTheStepClampedToTheMaximum)
{
    LoadSettings("max_delta_t 0.03333\n");
    E()->SetTime(0.0);
    EXPECT_FLOAT_EQ(E()->GetDeltaTime(), 0.0f);
    // Each step is measured from the time set before. Here it is 0.033333 s, slightly over the
    // maximum, and is cut to 0.03333.
    E()->SetTime(1.0 / 30.0);
    EXPECT_FLOAT_EQ(E()->GetDeltaTime(), 0.03333f);
    E()->SetTime(1.0 / 30.0 + 0.01);
    EXPECT_NEAR(E()->GetDeltaTime(), 0.01f, 1e-6);
    E()->SetTime(0.5);
    // Only the frame time is clamped. The clock itself takes the full jump to 0.5, though the step
    // of about 0.457 s is cut.
    EXPECT_DOUBLE_EQ(E()->GetTime(), 0.5);
    EXPECT_FLOAT_EQ(E()->GetDeltaTime(), 0.03333f);
    E()->SetTime(0.2);
    EXPECT_FLOAT_EQ(E()->GetDeltaTime(), 0.0f) << "time going back gives no frame time";
}

TEST_F(EngineTest, SettingsWithoutAMaximumKeepTheBuiltInOne)
{
    LoadSettings("fixed_frame_rate 60\n");
    // The settings loaded here name another key only, so the maximum has to come from the engine's
    // default.
    EXPECT_FLOAT_EQ(E()->GetMaxDeltaTime(), 0.03333f);
}

TEST_F(EngineTest, TimeKeepsItsStepAfterWeeksOfRunning)
{
    // Three weeks are 1814400 s. A float of that size moves in steps of 0.125 s, so adding 1/30 s
    // would change nothing and frame time would be 0. The clock has to stay a double for this to
    // pass.
    const double weeks = 3.0 * 7 * 24 * 3600;
    E()->SetTime(weeks);
    E()->SetTime(weeks + 1.0 / 30.0);
    EXPECT_GT(E()->GetDeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(E()->GetTime(), weeks + 1.0 / 30.0);
}

TEST_F(EngineTest, UnpausingGoesBackToThePauseTime)
{
    LoadSettings("max_delta_t 0.03333\n");
    RunFrame();
    const double pausedAt = E()->GetTime();
    E()->SetPaused(true);
    // Frames go on running during the pause, but the time they take must not count: unpausing puts
    // the clock back to pausedAt with no frame time, and the next frame gets an ordinary step
    // again.
    RunFrame();
    RunFrame();
    E()->SetPaused(false);
    EXPECT_DOUBLE_EQ(E()->GetTime(), pausedAt);
    EXPECT_FLOAT_EQ(E()->GetDeltaTime(), 0.0f);
    RunFrame();
    EXPECT_FLOAT_EQ(E()->GetDeltaTime(), 0.03333f);
}

TEST_F(EngineTest, ColourStackMultipliesOverTheFadeColour)
{
    E()->UpdateFade(); // the steady fade colour, white
    E()->PushColour(0.5f, 0.5f, 0.5f, 1.0f);
    E()->PushColour(0.5f, 0.5f, 0.5f, 1.0f);
    auto last = gl->Named("SetColour").back().args;
    // Each push multiplies by what lies below it: 1 * 0.5 * 0.5 = 0.25, with alpha staying 1.
    // These values are exact in binary, so plain equality works.
    EXPECT_EQ(last, (std::vector<float>{0.25f, 0.25f, 0.25f, 1.0f}));
    E()->PopColour();
    last = gl->Named("SetColour").back().args;
    EXPECT_EQ(last, (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}));
    // An absolute colour ignores the entries below it, so red is 0.9 and not 0.45. It still takes
    // a place on the stack, which is why three pops follow.
    E()->PushAbsoluteColour(0.9f, 0.8f, 0.7f, 0.6f);
    last = gl->Named("SetColour").back().args;
    EXPECT_EQ(last, (std::vector<float>{0.9f, 0.8f, 0.7f, 0.6f}));
    E()->PopColour();
    E()->PopColour();
    E()->PopColour();
    EXPECT_EQ(E()->GetColourStackSize(), 0);
    last = gl->Named("SetColour").back().args;
    // With the stack empty, the last pop sends the fade colour again, so later drawing is not left
    // tinted.
    EXPECT_EQ(last, (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
}

// A state that leaves one colour pushed.
class UnbalancedState : public RecordingState
{
public:
    // The push has no matching PopColour, so the stack is one entry deep when the frame ends.
    void Draw() override { Engine::Instance()->PushColour(1.0f, 0.0f, 0.0f, 1.0f); }
};

TEST_F(EngineTest, UnbalancedFrameIsReportedAndStartsTheNextFrameAfresh)
{
    E()->AddState(nameA + "u", new UnbalancedState);
    E()->ChangeState(nameA + "u", StateChange::NOW);
    testing::internal::CaptureStdout();
    RunFrame();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Colour stack error\n"), std::string::npos);
    EXPECT_EQ(E()->GetColourStackSize(), 1);

    // Going back to the balanced state keeps the next frame from adding an error of its own to the
    // captured text.
    E()->ChangeState(nameA, StateChange::NOW);
    testing::internal::CaptureStdout();
    E()->PopColour(); // empties the stack
    E()->PopColour(); // nothing left: reported, stays empty
    EXPECT_EQ(E()->GetColourStackSize(), 0);
    RunFrame(); // balanced again
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Colour stack error\n"), std::string::npos);
    // The first and last match being at the same place means the message was printed exactly once.
    EXPECT_EQ(out.find("Colour stack error\n"), out.rfind("Colour stack error\n"))
        << "only the pop on the empty stack is reported";
}

TEST_F(EngineTest, FrameDrawsInOrderAndUpdatesAfterwards)
{
    RunFrame();
    EXPECT_EQ(a->calls, (std::vector<std::string>{"Draw", "Draw2d", "Update"}));
    // Colour calls are left out because fade and colour stack send them throughout the frame; the
    // order of the remaining calls is what matters here.
    const auto names = gl->NamesExcept({"SetColour"});
    // This check must stop the test, since the lines below index the first five names.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(names[0], "InitFrame");
    EXPECT_EQ(names[1], "PushMatrix");
    EXPECT_EQ(names[2], "PopMatrix");
    EXPECT_EQ(names[3], "PushMatrix");
    EXPECT_EQ(names[4], "PopMatrix");
    EXPECT_EQ(E()->GetColourStackSize(), 0);
}

TEST_F(EngineTest, ClearColourAndViewport)
{
    E()->SetClearColour(0.0f, 0.25f, 0.5f);
    E()->Draw();
    EXPECT_EQ(gl->Named("InitFrame").front().args, (std::vector<float>{0.0f, 0.25f, 0.5f}));
    E()->SetViewport(640, 0);
    // A height of 0 is raised to 1, both in the getter and in what GL receives.
    EXPECT_EQ(E()->GetViewportHeight(), 1);
    EXPECT_EQ(gl->Named("Viewport").back().args, (std::vector<float>{0, 0, 640, 1}));
}

TEST_F(EngineTest, ResizeTellsEveryStateThenSetsTheViewport)
{
    E()->OnResize(800, 600);
    EXPECT_EQ(a->calls, std::vector<std::string>{"OnResize 800 600"});
    // State b is told although it is not current, so it knows the new size before it is shown.
    EXPECT_EQ(b->calls, std::vector<std::string>{"OnResize 800 600"});
    EXPECT_EQ(E()->GetViewportWidth(), 800);
    EXPECT_EQ(E()->GetViewportHeight(), 600);
}

TEST_F(EngineTest, LetterboxNarrowsOnlyThe3dView)
{
    E()->SetViewport(640, 480);
    E()->SetLetterbox(true);
    gl->Clear();
    E()->Draw();
    const auto viewports = gl->Named("Viewport");
    ASSERT_EQ(viewports.size(), 2u);
    // The bars take an eighth of the height each: 480 / 8 = 60, which leaves 480 - 2 * 60 = 360
    // for the view. The second viewport gives the whole window back for what is drawn after it.
    EXPECT_EQ(viewports[0].args, (std::vector<float>{0, 60, 640, 360}));
    EXPECT_EQ(viewports[1].args, (std::vector<float>{0, 0, 640, 480}));
    const auto projections = gl->Named("SetPerspectiveProjection");
    ASSERT_EQ(projections.size(), 2u);
    // These ratios are fixed values, not width over height: 640 / 360 is about 1.78 and 640 / 480
    // about 1.33.
    EXPECT_FLOAT_EQ(projections[0].args[1], 1.8f);
    EXPECT_FLOAT_EQ(projections[1].args[1], 1.5f);
    E()->SetLetterbox(false);
    gl->Clear();
    E()->Draw();
    EXPECT_EQ(gl->Count("Viewport"), 0);
}

TEST_F(EngineTest, InitGlFollowsTheLightingSetting)
{
    // Lighting is tried on first and off second, so the second pass also shows that InitGL clears
    // the flag the first one set.
    for (const bool lit : {true, false}) {
        E()->SetConfigValue("lighting", lit ? "y" : "n");
        gl->Clear();
        E()->InitGL();
        EXPECT_EQ(gl->Names().front(), "Init");
        EXPECT_EQ(gl->Named("SetPerspectiveProjection").front().args, (std::vector<float>{45.0f, 1.5f}));
        EXPECT_EQ(gl->Named("Enable").size(), lit ? 1u : 0u) << lit;
        EXPECT_EQ((TovuGL::GetFlags() & TovuGL::LIGHTING) != 0, lit);
    }
}

TEST_F(EngineTest, ResetGameRunsEveryStateInNameOrderAndEmptiesQueueAndConsole)
{
    E()->SendGameMessage(new Message("later", 5.0f, 1, 2, 3));
    E()->GetTextWriter()->AddLine("line");
    E()->ResetGame(false);
    EXPECT_EQ(a->calls, (std::vector<std::string>{"OnNewGame", "ResetPlayers", "StartLevel"}));
    // The state that is not current goes through the same three steps in the same order.
    EXPECT_EQ(b->calls, a->calls);
    EXPECT_TRUE(E()->GetMessageQueue().IsEmpty());
    EXPECT_TRUE(E()->GetTextWriter()->GetLines().empty());
    E()->NotifyRoomChange();
    EXPECT_EQ(a->calls.back(), "StartLevel");
}

TEST_F(EngineTest, SwitchStopsTheScreenShake)
{
    E()->GetEarthQuake().Start(5.0f, 1.0f);
    E()->ChangeState(nameB, StateChange::NOW);
    // No frame runs between start and switch, so it is the switch that ends the shake and not the
    // passing of time.
    EXPECT_FALSE(E()->GetEarthQuake().IsActive());
}
