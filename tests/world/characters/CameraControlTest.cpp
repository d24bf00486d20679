/*
 * Checks how mouse drags, keys and a joystick turn into camera and character movement. Mouse tests
 * press the button, feed positions through OnMouseMove and read the drags or the camera's place
 * back; the first-person tests also step the Engine's clock and call Update, which is where the
 * view's offsets are brought up to date. Joystick tests give a control style a player and a
 * camera, set the axes and update the style once. The Engine is shared, so tests set the viewport,
 * time or mouse position they rely on.
 */
#include "world/WorldTestObjects.h"

#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "support/EngineTesting.h"
#include "world/characters/CharacterGameObject.h"
#include "world/characters/ControlStyleJoystick.h"
#include "world/camera/FirstPersonCamera.h"
#include "world/camera/SimpleCamera.h"
#include "world/camera/SimpleTargetCamera.h"

#include <gmock/gmock.h>

using namespace Tovu;
using namespace TovuTest;
using testing::ElementsAre;

namespace
{

using Walker = CharacterGameObject;

// Writes down every drag it is given.
class DragCamera : public SimpleTargetCamera
{
public:
    // The base class isn't called, so a drag is written down and the camera stays where it is.
    void OnMouseDrag(int dx, int dy) override { drags.push_back({dx, dy}); }
    std::vector<std::pair<int, int>> drags;
};

class CameraControlTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Read once per run by the first first-person update: every test here sees 2.7.
        Engine::Instance()->SetConfigValue("pet_fp_cam_acc", "2.7");
    }
};

TEST_F(CameraControlTest, FirstMoveNeverDragsAndOnePixelIsNoDrag)
{
    DragCamera camera;
    camera.OnMouseButton(true, MouseModifiers{});
    camera.OnMouseMove(100, 100);
    // One pixel each way is not reported as a drag, but the position still moves on: the next drag
    // is (2, 4), counted from (101, 99), not (3, 5) from (100, 100). Upward movement counts as
    // positive, 99 - 95 = 4.
    camera.OnMouseMove(101, 99);
    EXPECT_FALSE(camera.WasMovedWhileDragging());
    camera.OnMouseMove(103, 95);
    EXPECT_TRUE(camera.WasMovedWhileDragging());
    camera.OnMouseButton(false, MouseModifiers{});
    // The button is up, so a move of 17 pixels adds nothing to the list.
    camera.OnMouseMove(120, 95);
    EXPECT_THAT(camera.drags, ElementsAre(std::make_pair(2, 4)));

    // A camera made later (a new game's) drags from its own first move, not from 0, 0.
    DragCamera later;
    later.OnMouseButton(true, MouseModifiers{});
    later.OnMouseMove(300, 200);
    later.OnMouseMove(304, 198);
    EXPECT_THAT(later.drags, ElementsAre(std::make_pair(4, 2)));
}

TEST_F(CameraControlTest, TargetCameraLooksAheadOrAtItsTargetAndOrbitsOnCtrlDrag)
{
    SimpleTargetCamera camera;
    camera.SetOrientation(Orientation(0, 5, 10, 0, 350, 0));
    camera.Update();
    // Without a target the camera looks one unit along -z from its own place, from (0, 5, 10) to
    // (0, 5, 9); its yaw of 350 doesn't enter.
    EXPECT_EQ(camera.GetLookAt(), Vec3f(0, 5, 9));

    RCPtr<Walker> target = new Walker;
    target->SetOrientation(Orientation(0, 0, 0, 0, 0, 0));
    camera.SetTarget(target);
    camera.Update();
    EXPECT_EQ(camera.GetLookAt(), Vec3f(0, 0, 0));

    camera.OnMouseMove(0, 0);
    camera.OnMouseButton(true, MouseModifiers{.ctrl = true});
    // The drag is 30 across and 8 up. Yaw turns a degree a pixel and wraps, 350 + 30 = 380, which
    // is 20; the height gains a quarter unit a pixel, 5 + 2 = 7. The flat distance to the target
    // at the origin stays 10.
    camera.OnMouseMove(30, -8);
    const Orientation* o = camera.GetOrientation();
    EXPECT_NEAR(o->GetYRot(), 20.0f, 1e-3f);
    EXPECT_NEAR(o->GetY(), 7.0f, 1e-5f);
    EXPECT_NEAR(std::hypot(o->GetX(), o->GetZ()), 10.0f, 1e-3f);

    // Without Ctrl at the press a drag leaves it.
    camera.OnMouseButton(true, MouseModifiers{});
    camera.OnMouseMove(60, -8);
    EXPECT_NEAR(camera.GetOrientation()->GetYRot(), 20.0f, 1e-3f);
}

TEST_F(CameraControlTest, FirstPersonOffsetsDecayAndStayClamped)
{
    Engine::Instance()->SetViewport(800, 600);
    FirstPersonCamera camera;
    camera.OnRightKey(true);
    camera.OnDownKey(true);
    // Two times are set because a frame's length is the difference between them, here 1/30 of a
    // second.
    Engine::Instance()->SetTime(0.0);
    Engine::Instance()->SetTime(1.0 / 30.0);
    camera.Update();
    // Speed 2 for one frame, then decayed by the whole part of 2.7.
    EXPECT_NEAR(camera.GetYawOffset(), Engine::Instance()->GetDeltaTime() * 120.0f, 1e-4f);
    // The decay of 2 uses up the whole speed of 2, so a single frame brings it to rest at exactly
    // 0.
    EXPECT_EQ(camera.GetYawSpeed(), 0.0f);

    // The limits are checked in every frame, so a drag may not pass them even briefly; after the
    // loop the offsets have to rest exactly on 87 and 90.
    for (int frame = 0; frame < 400; ++frame) {
        camera.OnMouseDrag(40, 40);
        camera.Update();
        ASSERT_LE(camera.GetPitchOffset(), 87.0f);
        ASSERT_LE(camera.GetYawOffset(), 90.0f);
    }
    EXPECT_EQ(camera.GetPitchOffset(), 87.0f);
    EXPECT_EQ(camera.GetYawOffset(), 90.0f);
    for (int frame = 0; frame < 400; ++frame) {
        camera.OnMouseDrag(-40, -40);
        camera.Update();
    }
    EXPECT_EQ(camera.GetPitchOffset(), -87.0f);
    EXPECT_EQ(camera.GetYawOffset(), -90.0f);
}

// A drag turns the view by what it covers, a quarter turn across the view's width, however many
// frames and mouse moves it takes; the same up and down.
TEST_F(CameraControlTest, AFirstPersonDragTurnsAQuarterTurnAcrossTheViewsWidth)
{
    struct Case
    {
        int width;
        int dx;
        int dy;
        // The number of mouse moves the drag is split into, each followed by one update.
        int steps;
        float yaw;
        float pitch;
    };
    // Both angles are pixels x 90 / width, pitch too: 140 x 90 / 800 = 15.75, in 20 steps or in 2,
    // and 200 x 90 / 800 = 22.5. The last case would give 225 and stops at the limit of 90.
    const Case cases[] = {
        {800, 140, 0, 20, 15.75f, 0.0f},
        {800, 140, 0, 2, 15.75f, 0.0f},
        {800, -400, 200, 40, -45.0f, 22.5f},
        {1024, 512, -256, 16, 45.0f, -22.5f},
        {800, 2000, 0, 50, 90.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " across " + std::to_string(c.width) + " in " + std::to_string(c.steps));
        Engine* engine = Engine::Instance();
        engine->SetViewport(c.width, 600);
        FirstPersonCamera camera;
        camera.OnMouseMove(300, 300);
        camera.OnMouseButton(true, MouseModifiers{});
        for (int i = 1; i <= c.steps; ++i) {
            // Each position is worked out from the start, not from the step before, so
            // whole-number division loses nothing in the end: the last step lands exactly on 300 +
            // dx. The y is subtracted because a drag up the window is positive.
            camera.OnMouseMove(300 + c.dx * i / c.steps, 300 - c.dy * i / c.steps);
            engine->SetTime(i / 60.0);
            camera.Update();
        }
        camera.OnMouseButton(false, MouseModifiers{});
        // Updates after the release must not carry the view past the angle the drag covered.
        for (int i = 0; i < 30; ++i) {
            camera.Update();
        }
        EXPECT_NEAR(camera.GetYawOffset(), c.yaw, 0.01f);
        EXPECT_NEAR(camera.GetPitchOffset(), c.pitch, 0.01f);
    }
}

TEST_F(CameraControlTest, SimpleCameraPansWithItsLookAtAndShiftDragsHeight)
{
    SimpleCamera camera;
    camera.SetOrientation(Orientation(0, 10, 0, 0, 0, 0));
    camera.SetLookAt(Vec3f(0, 0, -5));
    Engine::Instance()->OnMouseMove(50, 50);
    camera.OnMouseButton(true, MouseModifiers{.ctrl = true});
    // The pan is a tenth of a unit a pixel: 10 across gives x = 1, and 20 down gives z = 2. The
    // look-at point moves by the same amount, -5 + 2 = -3, so the direction of view is kept.
    camera.OnMouseMove(60, 70);
    EXPECT_NEAR(camera.GetOrientation()->GetX(), 1.0f, 1e-5f);
    EXPECT_NEAR(camera.GetOrientation()->GetZ(), 2.0f, 1e-5f);
    EXPECT_NEAR(camera.GetLookAt().z, -3.0f, 1e-5f);
    // A new drag starts from where the Engine last saw the mouse.
    Engine::Instance()->OnMouseMove(60, 70);
    camera.OnMouseButton(true, MouseModifiers{.shift = true});
    // With Shift the same scale works on the height: 10 pixels down takes it from 10 to 9.
    camera.OnMouseMove(60, 80);
    EXPECT_NEAR(camera.GetOrientation()->GetY(), 9.0f, 1e-5f);
    camera.OnMouseButton(false, MouseModifiers{});
    camera.OnMouseMove(0, 0);
    EXPECT_NEAR(camera.GetOrientation()->GetY(), 9.0f, 1e-5f);
}

TEST_F(CameraControlTest, StickSteersRelativeToTheCamera)
{
    struct Case {
        float x, y, cameraHeading, heading;
    };
    // The stick's own angle is added to the camera's heading: forward is 0, right -90 and left 90.
    // Forward under a camera at 45 therefore gives 45.
    const Case cases[] = {{0, 1, 0, 0}, {1, 0, 0, -90}, {-1, 0, 0, 90}, {0, 1, 45, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " camera " << c.cameraHeading);
        RCPtr<Walker> player = new Walker;
        RCPtr<SimpleTargetCamera> camera = new SimpleTargetCamera;
        camera->SetOrientation(Orientation(0, 0, 0, 0, c.cameraHeading, 0));
        ControlStyleJoystick style;
        style.SetPlayer(player);
        style.SetCamera(camera);
        style.OnJoystickX(c.x);
        style.OnJoystickY(c.y);
        style.Update();
        EXPECT_NEAR(player->GetOrientation()->GetYRot(), c.heading, 1e-3f);
        EXPECT_NEAR(player->GetHeading(), c.heading, 1e-3f);
        EXPECT_FLOAT_EQ(player->GetSpeed(), 4.0f);
    }
}

TEST_F(CameraControlTest, AStickBelowTheThresholdOrCentredKeepsTheCourse)
{
    RCPtr<Walker> player = new Walker;
    player->SetOrientation(Orientation(0, 0, 0, 0, 30, 0));
    RCPtr<SimpleTargetCamera> camera = new SimpleTargetCamera;
    camera->SetOrientation(Orientation(0, 0, 0, 0, 12, 0));
    ControlStyleJoystick style;
    style.SetPlayer(player);
    style.SetCamera(camera);
    // A push of 0.4 is measured but too weak to steer: the player keeps its heading of 30, not the
    // camera's 12, and its speed stays 0.
    style.OnJoystickX(0.4f);
    style.Update();
    EXPECT_FLOAT_EQ(style.GetStickLength(), 0.4f);
    EXPECT_FLOAT_EQ(player->GetOrientation()->GetYRot(), 30.0f);
    EXPECT_FLOAT_EQ(player->GetSpeed(), 0.0f);

    style.OnJoystickX(0.0f);
    style.Update();
    // A centred stick brakes the player with a negative acceleration, and the rest heading is
    // taken from the camera, 12, not from the player's 30.
    EXPECT_EQ(player->GetAcceleration(), -20.0f);
    EXPECT_EQ(style.GetRestHeading(), 12.0f);
}

} // namespace
