/*
 * Keeps a camera's place and heading in one Orientation, from which its small bounding sphere is
 * refreshed on request. Mouse presses start and end a drag, and moves during it reach OnMouseDrag
 * as steps from the last position.
 */
#include "world/camera/Camera.h"

#include "core/maths/Angle.h"
#include "core/maths/Orientation.h"
#include "render/gl/TovuGL.h"

#include <cstdlib>

namespace Tovu
{

Camera::Camera() : m_sphere(Vec3f(0.0f, 0.0f, 0.0f), 0.05f) {}

Camera::~Camera() = default;

BoundingSphere* Camera::GetBoundingSphere()
{
    m_sphere.SetCentre(m_orientation.GetVertex());
    return &m_sphere;
}

void Camera::UpdateBoundingSphere(const Matrix& /*m*/)
{
    m_sphere.SetCentre(m_orientation.GetVertex());
}

bool Camera::Save(File& /*file*/) const
{
    return true;
}

void Camera::SetOrientation(const Orientation& o)
{
    m_orientation = o;
}

void Camera::Reset()
{
    m_dragging = false;
    m_ctrlAtPress = false;
}

void Camera::OnMouseMove(int x, int y)
{
    // The first move only sets the start position, so a drag cannot begin with a jump.
    if (m_firstMove) {
        m_firstMove = false;
        m_lastMouseX = x;
        m_lastMouseY = y;
    }
    // A step of one pixel is dropped but still becomes the last position: from x 100, a move to
    // 101 is not passed on, and one to 103 then gives dx 2.
    if (m_dragging && (std::abs(x - m_lastMouseX) > 1 || std::abs(y - m_lastMouseY) > 1)) {
        m_movedWhileDragging = true;
        const int dx = x - m_lastMouseX;
        // Reversed against dx: y going from 50 to 40 gives dy 10.
        const int dy = m_lastMouseY - y;
        m_lastMouseX = x;
        m_lastMouseY = y;
        OnMouseDrag(dx, dy);
        return;
    }
    m_lastMouseX = x;
    m_lastMouseY = y;
    m_movedWhileDragging = false;
}

void Camera::OnMouseButton(bool left, bool ctrl, bool /*shift*/)
{
    if (left) {
        m_dragging = true;
        m_ctrlAtPress = ctrl;
    } else {
        m_dragging = false;
    }
}

void Camera::RotateAbout(float degrees, const Vec3f& centre)
{
    Orientation o = m_orientation;
    float dx = 0.0f;
    float dz = 0.0f;
    GetRotationOffset(centre.x, centre.z, o.GetX(), o.GetZ(), degrees, &dx, &dz);
    o.SetX(o.GetX() + dx);
    o.SetZ(o.GetZ() + dz);
    // The heading turns by the same degrees as the position, while the height stays as it was.
    o.SetYRot(o.GetYRot() + degrees);
    SetOrientation(o);
}

void Camera::LookAtPoint() const
{
    TovuGL::LookAt(m_orientation.GetX(), m_orientation.GetY(), m_orientation.GetZ(), m_lookAt.x,
                   m_lookAt.y, m_lookAt.z, 0.0f, 1.0f, 0.0f);
}

} // namespace Tovu
