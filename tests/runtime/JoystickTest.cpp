/*
 * Feeds made-up device readings to the joystick and checks which calls reach the engine's current
 * state. A test sets the fake device's range, reading or presence, calls Init and usually
 * LoadConfig, then Poll, and compares what state a recorded.
 */
#include "runtime/Engine.h"
#include "runtime/Joystick.h"
#include "support/EngineTesting.h"

#include <gtest/gtest.h>

using namespace Tovu;
using TovuTest::EngineTest;

namespace
{

// Both methods fill their output even when the device is absent, so only the returned flag tells
// the joystick that it is missing.
struct FakeDevice : Os::JoystickDevice {
    bool present = true;
    Range range{0, 65535, 0, 65535};
    Reading reading{32768, 32768, 0};
    bool Open(int, Range* out) override
    {
        *out = range;
        return present;
    }
    bool Read(Reading* out) override
    {
        *out = reading;
        return present;
    }
};

// The joystick owns the device through its unique_ptr, and the raw pointer is kept only to change
// readings. The device must stay declared first, since members are initialised in that order.
struct JoystickFixture : EngineTest {
    FakeDevice* device = new FakeDevice;
    Joystick joystick{std::unique_ptr<Os::JoystickDevice>(device)};
};

} // namespace

TEST_F(JoystickFixture, BuiltInButtonNumbersAndChangesOnly)
{
    ASSERT_TRUE(joystick.Init(0));
    ASSERT_TRUE(joystick.LoadConfig());
    device->reading.buttons = 0xFFFFFFFF;
    EXPECT_TRUE(joystick.Poll());
    EXPECT_EQ(a->Starting("OnBlueButton 1").size(), 1u);
    EXPECT_EQ(a->Starting("OnRedButton 1").size(), 1u);
    EXPECT_EQ(a->Starting("OnZButton 1").size(), 1u);
    EXPECT_EQ(a->Starting("OnGreen").size(), 0u) << "green and yellow are unassigned";
    EXPECT_EQ(a->Starting("OnYellow").size(), 0u);

    // The rows build on each other, starting from all buttons held. Only differences are reported:
    // the repeated reading gives no call, and moving to bit 1 alone releases blue and red and
    // presses Z.
    const struct {
        unsigned int buttons;
        std::vector<std::string> calls;
    } cases[] = {
        {0, {"OnBlueButton 0", "OnRedButton 0", "OnZButton 0"}},
        {1u << 0, {"OnBlueButton 1"}},
        {(1u << 0) | (1u << 2), {"OnRedButton 1"}},
        {(1u << 0) | (1u << 2), {}},
        {1u << 1, {"OnBlueButton 0", "OnRedButton 0", "OnZButton 1"}},
    };
    for (const auto& c : cases) {
        a->calls.clear();
        device->reading.buttons = c.buttons;
        joystick.Poll();
        std::vector<std::string> buttons;
        for (const auto& call : a->calls) {
            // Poll reports the axes too, so those calls are filtered out.
            if (call.find("Button") != std::string::npos) {
                buttons.push_back(call);
            }
        }
        EXPECT_EQ(buttons, c.calls) << c.buttons;
    }
}

TEST_F(JoystickFixture, AxesScaledBySlowdownYUpwards)
{
    LoadSettings("joy_slowdown 0.9\njoystick_zero_zone 0.2\n");
    joystick.SetShift(10);
    ASSERT_TRUE(joystick.Init(0));
    joystick.LoadConfig();
    EXPECT_FLOAT_EQ(joystick.GetSlowdown(), 0.9f);
    device->reading = {0, 0, 0};
    joystick.Poll();
    // A reading of 0 is full deflection, -1 * 0.9 for X. Y has its sign turned, so the same
    // reading gives +0.9.
    EXPECT_EQ(a->Starting("OnJoystick"),
              (std::vector<std::string>{"OnJoystickY 0.9", "OnJoystickX -0.9"}));
    a->calls.clear();
    // Shifted by 10 bits, 33268 becomes 32 and 32268 becomes 31, on either side of the middle of 0
    // to 63; both must come out as plain 0.
    device->reading = {32768 + 500, 32768 - 500, 0}; // low bits dropped: dead centre
    joystick.Poll();
    EXPECT_EQ(a->Starting("OnJoystick"), (std::vector<std::string>{"OnJoystickY 0", "OnJoystickX 0"}));
}

TEST_F(JoystickFixture, SlowdownOutsideTheOpenUnitRangeKeepsTheDefault)
{
    ASSERT_TRUE(joystick.Init(0));
    // Both ends, 0 and 1, are excluded, and text that is no number counts as out of range.
    for (const char* value : {"1", "1.5", "0", "-0.3", "abc"}) {
        LoadSettings(std::string("joy_slowdown ") + value + "\n");
        joystick.LoadConfig();
        EXPECT_FLOAT_EQ(joystick.GetSlowdown(), 0.5f) << value;
    }
}

TEST_F(JoystickFixture, OddDevicesAndSettingsAreMadeSafe)
{
    // With equal ends, scaling by the width would divide by zero, and the result would show up as
    // nan or inf in the recorded text.
    device->range = {100, 100, 7, 7}; // a range of 0
    ASSERT_TRUE(joystick.Init(0));
    device->reading = {100, 7, 0};
    EXPECT_TRUE(joystick.Poll());
    for (const auto& call : a->Starting("OnJoystick")) {
        EXPECT_EQ(call.find("nan"), std::string::npos) << call;
        EXPECT_EQ(call.find("inf"), std::string::npos) << call;
    }
    joystick.SetShift(40);
    // The shift is held to 0 to 16. Shifting a 32-bit value by 40 or by a negative count is
    // undefined in C++.
    EXPECT_EQ(joystick.GetShift(), 16);
    joystick.SetShift(-3);
    EXPECT_EQ(joystick.GetShift(), 0);
}

TEST_F(JoystickFixture, AbsentControllerFails)
{
    device->present = false;
    EXPECT_FALSE(joystick.Init(0));
    EXPECT_FALSE(joystick.IsPresent());
    EXPECT_FALSE(joystick.Poll());
    // A failed poll must not send centred axes or button releases either.
    EXPECT_TRUE(a->calls.empty());
}
