#pragma once

#include "world/characters/ControlStyleMovePlayerBase.h"

namespace Tovu
{

// Analogue stick steering: the stick's direction, taken relative to the camera's heading,
// becomes the player's heading once the stick is pushed past "joystick_flip".
class ControlStyleJoystick : public ControlStyleMovePlayerBase
{
public:
    ControlStyleJoystick();

    void OnBlueButton(bool down) override { RunPlayerAction(down); }
    // Resets the camera.
    void OnGreenButton(bool down) override;
    void OnJoystickX(float value) override { m_stickX = value; }
    void OnJoystickY(float value) override { m_stickY = value; }
    void Update() override;
    // Stick values and headings 0, the threshold read anew; the speeds stay.
    void Reset() override;

    float GetStickLength() const { return m_stickLength; }
    float GetRestHeading() const { return m_restHeading; }

private:
    float m_stickX = 0.0f;
    float m_stickY = 0.0f;
    float m_stickLength = 0.0f;
    float m_stickHeading = 0.0f;
    float m_restHeading = 0.0f;
    float m_threshold = 0.0f;
};

} // namespace Tovu
