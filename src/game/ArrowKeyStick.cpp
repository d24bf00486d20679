/*
 * Merges the arrow keys with a real stick. Each event records its own input and calls Push, which
 * recomputes both axes from all the stored inputs, so releasing a key brings back the real stick's
 * position.
 */
#include "game/ArrowKeyStick.h"

#include <algorithm>

namespace Tovu
{

void ArrowKeyStick::OnUpKey(const bool down)
{
    m_up = down;
    Push();
}

void ArrowKeyStick::OnDownKey(const bool down)
{
    m_down = down;
    Push();
}

void ArrowKeyStick::OnLeftKey(const bool down)
{
    m_left = down;
    Push();
}

void ArrowKeyStick::OnRightKey(const bool down)
{
    m_right = down;
    Push();
}

void ArrowKeyStick::OnJoystickX(const float value)
{
    m_padX = value;
    Push();
}

void ArrowKeyStick::OnJoystickY(const float value)
{
    m_padY = value;
    Push();
}

void ArrowKeyStick::Push()
{
    const auto axis = [](const float pad, const bool plus, const bool minus) {
        const float keys = (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f);
        // Opposite keys cancel to 0. A stick at 0.6 with the plus key held sums to 1.6 and is cut
        // to 1; with the minus key it gives -0.4.
        return std::clamp(pad + keys, -1.0f, 1.0f);
    };
    // The base class is named explicitly because an unqualified call would reach this class's
    // override, which calls Push again without end.
    ControlStyleJoystick::OnJoystickX(axis(m_padX, m_right, m_left));
    ControlStyleJoystick::OnJoystickY(axis(m_padY, m_up, m_down));
}

} // namespace Tovu
