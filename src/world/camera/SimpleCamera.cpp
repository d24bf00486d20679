/*
 * Moves the camera by drags it tracks itself, apart from the base class's drag state. A button
 * press picks the mode and records the mouse position, and each later move applies the difference
 * since the one before at 0.1 unit per pixel.
 */
#include "world/camera/SimpleCamera.h"

#include "core/maths/Orientation.h"
#include "runtime/Engine.h"

namespace Tovu
{

void SimpleCamera::OnMouseButton(bool left, MouseModifiers modifiers)
{
    m_heightDrag = false;
    m_panDrag = false;
    if (!left || !(modifiers.shift || modifiers.ctrl)) {
        return;
    }
    // Shift wins when both keys are held.
    if (modifiers.shift) {
        m_heightDrag = true;
    } else {
        m_panDrag = true;
    }
    m_dragX = GetMouseX();
    m_dragY = GetMouseY();
}

void SimpleCamera::OnMouseMove(int x, int y)
{
    if (!m_heightDrag && !m_panDrag) {
        return;
    }
    const int dx = x - m_dragX;
    const int dy = y - m_dragY;
    m_dragX = x;
    m_dragY = y;
    Orientation o = m_orientation;
    if (m_heightDrag) {
        if (dy != 0) {
            o.SetY(o.GetY() - static_cast<float>(dy) * 0.1f);
            SetOrientation(o);
        }
        return;
    }
    const float mx = static_cast<float>(dx) * 0.1f;
    const float mz = static_cast<float>(dy) * 0.1f;
    o.SetX(o.GetX() + mx);
    o.SetZ(o.GetZ() + mz);
    SetOrientation(o);
    // The look-at point shifts by the same amount as the camera, so panning keeps the view
    // direction.
    m_lookAt = Vec3f(m_lookAt.x + mx, m_lookAt.y, m_lookAt.z + mz);
}

} // namespace Tovu
