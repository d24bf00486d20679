#pragma once

#include "platform/JoystickDevice.h"

#include <memory>

namespace Tovu
{

// The optional game controller: its buttons and axes become the Engine's input calls.
class Joystick
{
public:
    // On the given device (SDL's when null).
    explicit Joystick(std::unique_ptr<Os::JoystickDevice> device = nullptr);

    // Opens controller id and takes its axis ranges; false when there is none.
    bool Init(int id);
    // Button masks from "joy_green", "joy_yellow", "joy_blue", "joy_red", "joy_z" (button
    // numbers from 1, 0 for none), and the slowdown from "joy_slowdown" when it lies in (0, 1).
    bool LoadConfig();
    // Passes each button that changed, then the y and x axes, to the Engine. False when the
    // controller cannot be read.
    bool Poll();

    bool IsPresent() const { return m_present; }
    // Low bits dropped from each raw axis position, 0 to 16.
    void SetShift(int shift);
    int GetShift() const { return m_shift; }
    float GetSlowdown() const { return m_slowdown; }

private:
    enum { GREEN, YELLOW, BLUE, RED, Z, BUTTON_COUNT };

    std::unique_ptr<Os::JoystickDevice> m_device;
    int m_id = 0;
    bool m_previous[BUTTON_COUNT] = {};
    bool m_present = false;
    int m_xRange = 1;
    int m_yRange = 1;
    int m_xMin = 0;
    int m_yMin = 0;
    int m_shift = 8;
    unsigned int m_masks[BUTTON_COUNT] = {};
    float m_slowdown = 0.5f;
};

} // namespace Tovu
