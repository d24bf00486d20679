/*
 * Checks how held arrow keys and a joystick's axes combine into one stick that moves a character
 * relative to a camera. The fixture sets the engine clock, then each check feeds key and axis
 * events to the stick and calls its Update before reading the length. The table test also runs the
 * character's physics afterwards, so the direction walked is checked as well as the length.
 */
#include "core/Orientation.h"
#include "game/ArrowKeyStick.h"
#include "runtime/Engine.h"
#include "support/EngineTesting.h"
#include "world/CharacterGameObject.h"
#include "world/SimpleTargetCamera.h"

#include <gtest/gtest.h>

using namespace Tovu;

namespace
{

class ArrowKeyStickTest : public TovuTest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Two settings of the clock, so that the latest step between them is a thirtieth of a
        // second and not the whole second before.
        Engine::Instance()->SetTime(now += 1.0);
        Engine::Instance()->SetTime(now += 1.0 / 30.0);
    }
};

// The keys held and the real stick together, seen from the stand-in's camera (at +z, looking along -z):
// where the character goes in one frame.
TEST_F(ArrowKeyStickTest, KeysAndStickPushTogetherWithinFullTravel)
{
    struct Case {
        const char* name;
        bool up, down, left, right;
        float padX, padY;
        // The sign of the step along x and z (0: it stays put), and the stick's length.
        int dx, dz;
        // Each axis is limited on its own, not the length: up and right give the root of 1 + 1,
        // 1.41421, while 0.7 + 1 on one axis stops at 1.
        float length;
    } cases[] = {
        {"right", false, false, false, true, 0, 0, 1, 0, 1.0f},
        {"left", false, false, true, false, 0, 0, -1, 0, 1.0f},
        {"up goes away", true, false, false, false, 0, 0, 0, -1, 1.0f},
        {"down comes near", false, true, false, false, 0, 0, 0, 1, 1.0f},
        {"up and right", true, false, false, true, 0, 0, 1, -1, 1.41421f},
        {"left and right cancel", false, false, true, true, 0, 0, 0, 0, 0.0f},
        {"stick and key add up to full travel", false, false, false, true, 0.7f, 0, 1, 0, 1.0f},
        {"a key against the stick leaves too little to walk", false, false, true, false, 0.7f, 0, 0, 0, 0.3f},
        {"the stick alone", false, false, false, false, 0, -0.9f, 0, 1, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New objects for each row: no key stays held from the row before, and the character
        // starts at the origin, so its position afterwards is its step.
        RCPtr<CharacterGameObject> player = new CharacterGameObject;
        player->SetOrientation(Orientation());
        RCPtr<SimpleTargetCamera> camera = new SimpleTargetCamera;
        camera->SetOrientation(Orientation(0, 10, 20, 0, 180, 0));
        ArrowKeyStick stick;
        stick.SetPlayer(player);
        stick.SetCamera(RCPtr<Camera>(camera.GetPtr()));
        stick.OnJoystickX(c.padX);
        stick.OnJoystickY(c.padY);
        stick.OnUpKey(c.up);
        stick.OnDownKey(c.down);
        stick.OnLeftKey(c.left);
        stick.OnRightKey(c.right);
        stick.Update();
        player->UpdatePhysics();
        EXPECT_NEAR(stick.GetStickLength(), c.length, 1e-4f);
        const Vec3f at = player->GetPosition();
        for (const auto& [step, sign] : {std::pair{at.x, c.dx}, std::pair{at.z, c.dz}}) {
            if (sign == 0) {
                EXPECT_NEAR(step, 0.0f, 1e-4f);
            } else {
                // Multiplying by the sign makes a step the expected way positive: -0.05 with sign
                // -1 gives 0.05.
                EXPECT_GT(step * static_cast<float>(sign), 0.01f);
            }
        }
    }
}

// A key let go leaves the stick where the real stick holds it.
TEST_F(ArrowKeyStickTest, AKeyLetGoLeavesTheRealStick)
{
    RCPtr<CharacterGameObject> player = new CharacterGameObject;
    RCPtr<SimpleTargetCamera> camera = new SimpleTargetCamera;
    ArrowKeyStick stick;
    stick.SetPlayer(player);
    stick.SetCamera(RCPtr<Camera>(camera.GetPtr()));
    stick.OnJoystickY(0.6f);
    stick.OnRightKey(true);
    stick.Update();
    // The key gives 1 across and the stick 0.6 along: the root of 1 + 0.36.
    EXPECT_NEAR(stick.GetStickLength(), 1.16619f, 1e-4f);
    stick.OnRightKey(false);
    stick.Update();
    // No new joystick event came, so the 0.6 must have been kept apart from the key's push.
    EXPECT_NEAR(stick.GetStickLength(), 0.6f, 1e-4f);
    stick.OnJoystickY(0.0f);
    stick.Update();
    EXPECT_FLOAT_EQ(stick.GetStickLength(), 0.0f);
}

} // namespace
