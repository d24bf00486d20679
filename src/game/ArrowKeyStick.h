#pragma once

#include "world/ControlStyleJoystick.h"

namespace Tovu
{

// The stick of the zoo stand-in's player: the arrow keys held push the stick fully that way (up
// is forward, away from the camera), added to a real stick's position.
class ArrowKeyStick : public ControlStyleJoystick
{
public:
    void OnUpKey(bool down) override;
    void OnDownKey(bool down) override;
    void OnLeftKey(bool down) override;
    void OnRightKey(bool down) override;
    // The real stick's position.
    void OnJoystickX(float value) override;
    void OnJoystickY(float value) override;

private:
    // The stick as the keys and the real stick together push it, each axis within -1 .. 1.
    void Push();

    bool m_up = false;
    bool m_down = false;
    bool m_left = false;
    bool m_right = false;
    float m_padX = 0.0f;
    float m_padY = 0.0f;
};

} // namespace Tovu
