#pragma once

#include "core/base/RCPtr.h"
#include "world/camera/Camera.h"

namespace Tovu
{

// Looks from its position at a followed object; a Ctrl-drag orbits it round the target.
class SimpleTargetCamera : public Camera
{
public:
    ~SimpleTargetCamera() override;

    void Draw() override { LookAtPoint(); }
    // Looks at the target, or 1 unit ahead along -z without one, while following.
    void Update() override;
    void ApplyRotation() override;
    // With Ctrl held at the press: one degree per pixel round the target sideways, a quarter
    // unit per pixel up or down.
    void OnMouseDrag(int dx, int dy) override;

    // Following starts again.
    void SetTarget(const RCPtr<GameObject>& target);
    RCPtr<GameObject> GetTarget() const;
    void SetFollow(bool follow) { m_follow = follow; }

private:
    RCPtr<GameObject> m_target;
    bool m_follow = true;
};

} // namespace Tovu
