/*
 * Keeps a viewport's rectangle as window fractions and turns it into pixels whenever the rectangle
 * or the window size changes. Both draw calls set the pixel viewport first and then hand the
 * drawing to the owner, so without an owner only the viewport changes.
 */
#include "world/play/PlayerScreen.h"

#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "world/play/EngineRunningBase.h"

namespace Tovu
{

PlayerScreen::~PlayerScreen() = default;

void PlayerScreen::Draw()
{
    SetViewport();
    if (m_owner) {
        m_owner->DrawScene();
    }
}

void PlayerScreen::Draw2d()
{
    SetViewport();
    if (m_owner) {
        m_owner->Draw2dViewport();
    }
}

void PlayerScreen::UpdateCamera()
{
    if (m_camera) {
        m_camera->Update();
    }
}

void PlayerScreen::SetRect(float y1, float x1, float y2, float x2)
{
    m_y1 = y1;
    m_x1 = x1;
    m_y2 = y2;
    m_x2 = x2;
    const Engine* engine = Engine::Instance();
    OnResize(engine->GetViewportWidth(), engine->GetViewportHeight());
}

void PlayerScreen::GetRect(float* y1, float* x1, float* y2, float* x2) const
{
    *y1 = m_y1;
    *x1 = m_x1;
    *y2 = m_y2;
    *x2 = m_x2;
}

void PlayerScreen::OnResize(int w, int h)
{
    const float width = static_cast<float>(w);
    const float height = static_cast<float>(h);
    // In a window 600 high, fractions 0.5 to 1.0 give a y of 300 and a height of 300.
    m_y = static_cast<int>(height * m_y1);
    m_x = static_cast<int>(width * m_x1);
    m_height = static_cast<int>(height * (m_y2 - m_y1));
    m_width = static_cast<int>(width * (m_x2 - m_x1));
}

void PlayerScreen::SetViewport() const
{
    TovuGL::Viewport(m_x, m_y, m_width, m_height);
}

} // namespace Tovu
