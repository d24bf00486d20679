#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "world/camera/Camera.h"

namespace Tovu
{

class EngineRunningBase;

// One viewport of the running state: a camera and a window rectangle, given in fractions of
// the window (y from the bottom) and kept in pixels.
class PlayerScreen : public Shareable
{
public:
    ~PlayerScreen() override;

    // The viewport, then the owner's 3-D scene.
    virtual void Draw();
    // The viewport, then the owner's overlay.
    virtual void Draw2d();
    // The camera's update.
    virtual void UpdateCamera();

    // Pixels from the Engine's viewport size, truncated toward zero.
    void SetRect(float y1, float x1, float y2, float x2);
    void GetRect(float* y1, float* x1, float* y2, float* x2) const;
    // Pixels again from the fractions, for a window of w x h.
    void OnResize(int w, int h);
    void SetViewport() const;

    void SetOwner(EngineRunningBase* owner) { m_owner = owner; }
    EngineRunningBase* GetOwner() const { return m_owner; }
    void SetCamera(const RCPtr<Camera>& camera) { m_camera = camera; }
    RCPtr<Camera> GetCamera() const { return m_camera; }

    int GetPixelX() const { return m_x; }
    int GetPixelY() const { return m_y; }
    int GetPixelWidth() const { return m_width; }
    int GetPixelHeight() const { return m_height; }

private:
    RCPtr<Camera> m_camera;
    float m_y1 = 0.0f;
    float m_x1 = 0.0f;
    float m_y2 = 0.0f;
    float m_x2 = 0.0f;
    int m_y = 0;
    int m_x = 0;
    int m_height = 0;
    int m_width = 0;
    // Not owned: the state that holds this viewport.
    EngineRunningBase* m_owner = nullptr;
};

} // namespace Tovu
