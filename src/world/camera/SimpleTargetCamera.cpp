/*
 * Keeps the camera aimed at a counted target. Update refreshes the look-at point that Draw uses,
 * and a Ctrl-drag changes the position alone, so the aim is corrected at the next Update while
 * following.
 */
#include "world/camera/SimpleTargetCamera.h"

#include "core/maths/Orientation.h"
#include "render/gl/TovuGL.h"

namespace Tovu
{

SimpleTargetCamera::~SimpleTargetCamera() = default;

void SimpleTargetCamera::SetTarget(const RCPtr<GameObject>& target)
{
    m_target = target;
    m_follow = true;
}

RCPtr<GameObject> SimpleTargetCamera::GetTarget() const
{
    return m_target;
}

void SimpleTargetCamera::Update()
{
    if (!m_follow) {
        return;
    }
    if (m_target) {
        m_lookAt = m_target->GetPosition();
    } else {
        m_lookAt = Vec3f(m_orientation.GetX(), m_orientation.GetY(), m_orientation.GetZ() - 1.0f);
    }
}

void SimpleTargetCamera::ApplyRotation()
{
    TovuGL::RotateY(-m_orientation.GetYRot());
}

void SimpleTargetCamera::OnMouseDrag(int dx, int dy)
{
    if (!m_ctrlAtPress) {
        return;
    }
    // Without a target the camera orbits the vertical axis through the world's origin.
    const Vec3f centre = m_target ? m_target->GetPosition() : Vec3f(0.0f, 0.0f, 0.0f);
    RotateAbout(static_cast<float>(dx), centre);
    m_orientation.SetY(m_orientation.GetY() + static_cast<float>(dy) * 0.25f);
}

} // namespace Tovu
