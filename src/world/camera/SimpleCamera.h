#pragma once

#include "world/camera/Camera.h"

namespace Tovu
{

// A free camera with a fixed look-at point: a Shift-drag moves it up and down, a Ctrl-drag
// pans it and its look-at point together.
class SimpleCamera : public Camera
{
public:
    void Draw() override { LookAtPoint(); }
    void ApplyRotation() override {}
    void OnMouseMove(int x, int y) override;
    void OnMouseButton(bool left, MouseModifiers modifiers) override;

    void SetLookAt(const Vec3f& point) { m_lookAt = point; }

private:
    bool m_panDrag = false;
    bool m_heightDrag = false;
    int m_dragX = 0;
    int m_dragY = 0;
};

} // namespace Tovu
