/*
 * Feeds key, button, arrow, joystick and mouse input to the Engine singleton and compares the text
 * log of calls that reach the current state. The log is cleared after the setup steps, so that
 * only the calls under test are compared. The Engine outlives a single test and remembers earlier
 * arrows and clicks, which is why the arrow and double-click tests first bring it to a known
 * point.
 */
#include "runtime/Engine.h"
#include "runtime/SpecialEvent.h"
#include "support/EngineTesting.h"

#include <gtest/gtest.h>

using namespace Tovu;
using TovuTest::EngineTest;

namespace
{

Engine* E() { return Engine::Instance(); }

// Every input call once, with "down" true.
void SendEveryInput()
{
    SpecialEventPaste paste("text");
    E()->OnKey(65, true);
    E()->OnSpecialEvent(&paste);
    E()->OnRedButton(true);
    E()->OnBlueButton(true);
    E()->OnGreenButton(true);
    E()->OnYellowButton(true);
    E()->OnZButton(true);
    E()->OnUpKey(true);
    E()->OnDownKey(true);
    E()->OnLeftKey(true);
    E()->OnRightKey(true);
    E()->OnJoystickX(0.5f);
    E()->OnJoystickY(0.5f);
    E()->OnMouseMove(10, 20);
    E()->OnMouseButton(false, MouseModifiers{});
    E()->OnQuit();
}

} // namespace

TEST_F(EngineTest, FadesDropButtonsArrowsAndAxesButKeepKeysMouseAndQuit)
{
    // With a zone of 0.2 the axis value 0.5 sent below is passed unchanged, so its absence during
    // the fade can only come from the fade.
    LoadSettings("joystick_zero_zone 0.2\n");
    E()->ChangeState(nameB, StateChange::NOW_FADE_IN);
    ASSERT_TRUE(E()->IsInTransition());
    // The change of state may itself have logged calls, which are not part of the comparison.
    b->calls.clear();
    SendEveryInput();
    EXPECT_EQ(b->calls, (std::vector<std::string>{"OnKey 65 1", "OnSpecialEvent", "OnMouseMove 10 20",
                                                  "OnMouseButton 0 0 0", "OnQuit"}));

    // Arrows dropped during the fade left their previous values alone.
    while (E()->IsInTransition()) {
        RunFrame();
    }
    b->calls.clear();
    // The same "down" values are sent again. Had the fade stored them as the previous arrow
    // values, these calls would count as unchanged and the four arrows would be missing from the
    // log.
    SendEveryInput();
    EXPECT_EQ(b->calls,
              (std::vector<std::string>{"OnKey 65 1", "OnSpecialEvent", "OnRedButton 1", "OnBlueButton 1",
                                        "OnGreenButton 1", "OnYellowButton 1", "OnZButton 1", "OnUpKey 1",
                                        "OnDownKey 1", "OnLeftKey 1", "OnRightKey 1", "OnJoystickX 0.5",
                                        "OnJoystickY 0.5", "OnMouseMove 10 20", "OnMouseButton 0 0 0",
                                        "OnQuit"}));
}

TEST_F(EngineTest, ArrowsReachTheStateOnlyWhenTheyChange)
{
    using Press = void (Engine::*)(bool);
    const struct {
        Press press;
        const char* name;
    } arrows[] = {{&Engine::OnUpKey, "OnUpKey"},
                  {&Engine::OnDownKey, "OnDownKey"},
                  {&Engine::OnLeftKey, "OnLeftKey"},
                  {&Engine::OnRightKey, "OnRightKey"}};
    for (const auto& arrow : arrows) {
        (E()->*arrow.press)(false);
        // Whether the release above was passed depends on what earlier tests left behind. It only
        // sets the remembered value to "up", so its call is thrown away; of the four calls that
        // follow, the repeated press and the repeated release are filtered out.
        a->calls.clear();
        (E()->*arrow.press)(true);
        (E()->*arrow.press)(true);
        (E()->*arrow.press)(false);
        (E()->*arrow.press)(false);
        EXPECT_EQ(a->calls, (std::vector<std::string>{std::string(arrow.name) + " 1",
                                                      std::string(arrow.name) + " 0"}));
    }
}

TEST_F(EngineTest, JoystickAxesInsideTheZeroZoneArePassedAsZero)
{
    LoadSettings("joystick_zero_zone 0.2\n");
    // The edge belongs to the live range: 0.19 becomes 0 while -0.2 passes as it is. Values
    // outside the zone are not rescaled, so 0.9 stays 0.9.
    const struct {
        float in;
        const char* x;
        const char* y;
    } cases[] = {
        {0.19f, "OnJoystickX 0", "OnJoystickY 0"},
        {-0.19f, "OnJoystickX 0", "OnJoystickY 0"},
        {-0.2f, "OnJoystickX -0.2", "OnJoystickY -0.2"},
        {0.9f, "OnJoystickX 0.9", "OnJoystickY 0.9"},
    };
    for (const auto& c : cases) {
        a->calls.clear();
        E()->OnJoystickX(c.in);
        E()->OnJoystickY(c.in);
        EXPECT_EQ(a->calls, (std::vector<std::string>{c.x, c.y})) << c.in;
    }
}

TEST_F(EngineTest, DoubleClickWindow)
{
    // Presses come at 100.2, 100.5, 101.0 and 101.1, after a first one at 100.0. A gap of exactly
    // 0.3, the built-in double-click-max-time, is already too long.
    const struct {
        double gap;
        bool doubleClick;
    } cases[] = {{0.2, true}, {0.3, false}, {0.5, false}, {0.1, true}};
    E()->SetTime(100.0);
    E()->OnMouseButton(true, MouseModifiers{});
    double t = 100.0;
    for (const auto& c : cases) {
        E()->OnMouseButton(false, MouseModifiers{});
        t += c.gap;
        E()->SetTime(t);
        // Clearing here drops the release, so the log holds just what the second press causes.
        a->calls.clear();
        E()->OnMouseButton(true, MouseModifiers{.ctrl = true});
        if (c.doubleClick) {
            // A double click is announced first and does not replace the ordinary press, which
            // still follows with its modifiers.
            EXPECT_EQ(a->calls, (std::vector<std::string>{"OnDoubleClick", "OnMouseButton 1 1 0"})) << c.gap;
        } else {
            EXPECT_EQ(a->calls, (std::vector<std::string>{"OnMouseButton 1 1 0"})) << c.gap;
        }
        EXPECT_TRUE(IsLeftButtonDown());
    }
    E()->OnMouseButton(false, MouseModifiers{.shift = true});
    EXPECT_FALSE(IsLeftButtonDown());
}

TEST_F(EngineTest, MousePositionIsKeptForTheGui)
{
    E()->OnMouseMove(123, 45);
    EXPECT_EQ(GetMouseX(), 123);
    EXPECT_EQ(GetMouseY(), 45);
}
