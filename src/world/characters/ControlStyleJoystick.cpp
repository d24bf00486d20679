/*
 * Turns the stick values last stored by the input events into a heading and speed for the player
 * at each Update. A centred stick brakes the player, a push up to the threshold only refreshes the
 * stored stick values, and a stronger one steers.
 */
#include "world/characters/ControlStyleJoystick.h"

#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "world/characters/CharacterGameObject.h"

#include <cmath>
#include <iostream>

namespace Tovu
{

namespace
{

constexpr double STICK_PI = 3.14159265359;
constexpr float STICK_CENTRED = 0.00005f;
constexpr float STOPPING_ACCELERATION = -20.0f;

} // namespace

ControlStyleJoystick::ControlStyleJoystick()
{
    ControlStyleJoystick::Reset();
}

void ControlStyleJoystick::Reset()
{
    m_stickX = 0.0f;
    m_stickY = 0.0f;
    m_stickHeading = 0.0f;
    m_restHeading = 0.0f;
    m_threshold = Engine::Instance()->GetConfigFloat("joystick_flip");
}

void ControlStyleJoystick::OnGreenButton(bool /*down*/)
{
    std::cout << "GREEN BUTTON for joystick\n";
    if (GetCamera()) {
        GetCamera()->Reset();
    }
}

void ControlStyleJoystick::Update()
{
    const RCPtr<CharacterGameObject> player = GetPlayer();
    const RCPtr<Camera> camera = GetCamera();
    // In mid-air the player keeps its heading, speed and turn rate.
    if (!player || !camera || player->IsFalling()) {
        return;
    }
    const float cameraHeading = camera->GetOrientation()->GetYRot();
    player->SetTurnRate(0.0f);
    if (std::fabs(m_stickX) < STICK_CENTRED && std::fabs(m_stickY) < STICK_CENTRED) {
        m_stickLength = 0.0f;
        player->SetAcceleration(STOPPING_ACCELERATION);
        m_restHeading = cameraHeading;
        return;
    }
    m_stickLength = std::sqrt(m_stickX * m_stickX + m_stickY * m_stickY);
    // atan2 gives 90 degrees for a stick at (0, 1), so subtracting 90 makes that direction the
    // camera's own heading; (1, 0) gives the camera's heading minus 90.
    m_stickHeading = static_cast<float>(std::atan2(m_stickY, m_stickX) / STICK_PI * 180.0 - 90.0) +
                     cameraHeading;
    if (m_stickLength <= m_threshold) {
        return;
    }
    // A player already at walking speed or faster keeps its speed and acceleration.
    if (player->GetSpeed() < m_walkSpeed) {
        player->SetSpeed(m_walkSpeed);
        player->SetAcceleration(m_walkAcceleration);
    }
    // The course follows the stick, not only the drawn rotation.
    player->SetHeading(m_stickHeading);
    player->GetOrientation()->SetYRot(m_stickHeading);
}

} // namespace Tovu
