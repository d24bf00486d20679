/*
 * Turns arrow keys and mouse drags into two look offsets, and the offsets plus the player's
 * orientation into a look-at point. Keys set speeds that Update adds to the offsets, while a drag
 * changes the offsets directly. Update also copies the player's orientation into the camera's own,
 * which Draw reads, so the view follows the player as of the last Update.
 */
#include "world/camera/FirstPersonCamera.h"

#include "core/maths/Orientation.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace Tovu
{

namespace
{

constexpr double RADIANS_PER_DEGREE = 3.14159265359 * 0.0055555557;
constexpr float LOOK_SPEED = 2.0f;

// A speed moves toward 0 by acc and stops there.
float Decay(float speed, float acc)
{
    if (speed > 0.0f) {
        return std::max(speed - acc, 0.0f);
    }
    if (speed < 0.0f) {
        return std::min(speed + acc, 0.0f);
    }
    return 0.0f;
}

// A drag across the whole view turns it this far: the turn follows the pointer closely enough
// to aim with.
constexpr float DRAG_DEGREES_ACROSS = 90.0f;
constexpr float MOST_PITCH = 87.0f;
constexpr float MOST_YAW = 90.0f;

} // namespace

FirstPersonCamera::FirstPersonCamera()
{
    // Naming the class makes plain that this Reset runs: a virtual call in a constructor does not
    // reach a derived override.
    FirstPersonCamera::Reset();
}

void FirstPersonCamera::Reset()
{
    m_pitchOffset = 0.0f;
    m_yawOffset = 0.0f;
    m_pitchSpeed = 0.0f;
    m_yawSpeed = 0.0f;
}

void FirstPersonCamera::Update()
{
    // Whole steps only, read once for the run.
    static const float acc =
        static_cast<float>(static_cast<int>(Engine::Instance()->GetConfigFloat("pet_fp_cam_acc")));
    const float dt = Engine::Instance()->GetDeltaTime();
    // At speed 2 and a frame of 1/60 s an offset moves 2 degrees. The clamps come after the step,
    // so an offset leaves here within its limits.
    m_yawOffset += dt * m_yawSpeed * 60.0f;
    m_pitchOffset += dt * m_pitchSpeed * 60.0f;
    m_yawSpeed = Decay(m_yawSpeed, acc);
    m_pitchSpeed = Decay(m_pitchSpeed, acc);
    m_pitchOffset = std::clamp(m_pitchOffset, -MOST_PITCH, MOST_PITCH);
    m_yawOffset = std::clamp(m_yawOffset, -MOST_YAW, MOST_YAW);
    if (m_player) {
        const Orientation* playerOrientation = m_player->GetOrientation();
        if (playerOrientation) {
            Orientation o = *playerOrientation;
            o.SetY(o.GetY() + 1.0f);
            SetOrientation(o);
        }
    }
}

void FirstPersonCamera::Draw()
{
    const Orientation& o = m_orientation;
    // At a y rotation of 0 with no yaw offset, a is -90 degrees: cos gives 0 and -sin gives 1, so
    // the view runs along +z. A yaw offset of 90 makes a -180 degrees, and the view runs along -x.
    const double a = (o.GetYRot() - m_yawOffset - 90.0) * RADIANS_PER_DEGREE;
    const double pitch = (o.GetXRot() - m_pitchOffset) * RADIANS_PER_DEGREE;
    m_lookAt = Vec3f(static_cast<float>(o.GetX() + std::cos(a)),
                     static_cast<float>(o.GetY() + std::sin(pitch)),
                     static_cast<float>(o.GetZ() - std::sin(a)));
    LookAtPoint();
}

void FirstPersonCamera::OnUpKey(bool down)
{
    m_pitchSpeed = down ? -LOOK_SPEED : 0.0f;
}

void FirstPersonCamera::OnDownKey(bool down)
{
    m_pitchSpeed = down ? LOOK_SPEED : 0.0f;
}

void FirstPersonCamera::OnLeftKey(bool down)
{
    m_yawSpeed = down ? -LOOK_SPEED : 0.0f;
}

void FirstPersonCamera::OnRightKey(bool down)
{
    m_yawSpeed = down ? LOOK_SPEED : 0.0f;
}

void FirstPersonCamera::OnMouseDrag(int dx, int dy)
{
    const int width = Engine::Instance()->GetViewportWidth();
    if (width <= 0) {
        return;
    }
    // A view 900 pixels wide gives 0.1 degree per pixel, used on both axes.
    const float perPixel = DRAG_DEGREES_ACROSS / static_cast<float>(width);
    m_yawOffset = std::clamp(m_yawOffset + perPixel * static_cast<float>(dx), -MOST_YAW, MOST_YAW);
    m_pitchOffset = std::clamp(m_pitchOffset + perPixel * static_cast<float>(dy), -MOST_PITCH, MOST_PITCH);
}

} // namespace Tovu
