/*
 * Turns polled controller state into engine input calls. Init stores the axis ranges that Poll
 * divides by, and LoadConfig supplies the masks and scale; until then every mask is 0 and no
 * button reports. Poll remembers each button between calls, so holding one down sends a single
 * press.
 */
#include "runtime/Joystick.h"

#include "runtime/Engine.h"

#include <algorithm>
#include <cstdlib>

namespace Tovu
{

Joystick::Joystick(std::unique_ptr<Os::JoystickDevice> device)
    : m_device(device ? std::move(device) : Os::CreateJoystickDevice())
{
}

bool Joystick::Init(int id)
{
    m_id = id;
    Os::JoystickDevice::Range range{};
    if (!m_device->Open(id, &range)) {
        return false;
    }
    // A range of 0 would divide by zero on every poll.
    m_xRange = std::max(1, range.xMax - range.xMin);
    m_yRange = std::max(1, range.yMax - range.yMin);
    m_xMin = range.xMin;
    m_yMin = range.yMin;
    m_present = true;
    return true;
}

void Joystick::SetShift(int shift) { m_shift = std::clamp(shift, 0, 16); }

bool Joystick::LoadConfig()
{
    static const char* const keys[BUTTON_COUNT] = {"joy_green", "joy_yellow", "joy_blue",
                                                   "joy_red", "joy_z"};
    Engine* engine = Engine::Instance();
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        const int button = std::atoi(engine->GetConfigValue(keys[i]).c_str());
        // Button 1 becomes bit 0 and button 32 bit 31. Anything else, including text that atoi
        // reads as 0, gives an empty mask, which also keeps the shift within the 32 bits.
        m_masks[i] = button < 1 || button > 32 ? 0u : 1u << (button - 1);
    }
    const float slowdown = static_cast<float>(std::atof(engine->GetConfigValue("joy_slowdown").c_str()));
    if (slowdown > 0.0f && slowdown < 1.0f) {
        m_slowdown = slowdown;
    }
    return true;
}

bool Joystick::Poll()
{
    Os::JoystickDevice::Reading reading{};
    if (!m_device->Read(&reading)) {
        return false;
    }
    Engine* engine = Engine::Instance();
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        const bool pressed = (reading.buttons & m_masks[i]) != 0;
        if (pressed == m_previous[i]) {
            continue;
        }
        m_previous[i] = pressed;
        switch (i) {
        case GREEN: engine->OnGreenButton(pressed); break;
        case YELLOW: engine->OnYellowButton(pressed); break;
        case BLUE: engine->OnBlueButton(pressed); break;
        case RED: engine->OnRedButton(pressed); break;
        default: engine->OnZButton(pressed); break;
        }
    }
    // With shift 8, range 0 to 1000 and slowdown 0.5, a raw x of 600 is cut to 512, scales to
    // 0.024 and is sent as 0.012. Dropping the low bits hides small jitter.
    const int vx = ((reading.x >> m_shift) << m_shift) - m_xMin;
    const int vy = ((reading.y >> m_shift) << m_shift) - m_yMin;
    const float x = (static_cast<float>(vx) / static_cast<float>(m_xRange) * 2.0f - 1.0f) * m_slowdown;
    // The y axis is flipped: the lowest raw value gives plus m_slowdown, the highest minus.
    const float y = (1.0f - static_cast<float>(vy) / static_cast<float>(m_yRange) * 2.0f) * m_slowdown;
    engine->OnJoystickY(y);
    engine->OnJoystickX(x);
    return true;
}

} // namespace Tovu
