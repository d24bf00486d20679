/*
 * Shares the state's work out: drawing goes to the viewports one after another, input to every
 * control style. m_currentViewport holds the index of the viewport being drawn, and GetCamera
 * answers from it, so code called during a viewport's drawing gets that viewport's camera. Draw
 * and Draw2d both leave it at -1, after which there is no current camera.
 */
#include "world/play/EsSplitScreen.h"

#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"

namespace Tovu
{

EsSplitScreen::~EsSplitScreen() = default;

void EsSplitScreen::Draw()
{
    Engine* engine = Engine::Instance();
    for (size_t i = 0; i < m_viewports.size(); ++i) {
        m_currentViewport = static_cast<int>(i);
        // Each viewport starts from the same matrix, whatever the one before it did to the top of
        // the stack.
        TovuGL::PushMatrix();
        m_viewports[i]->Draw();
        TovuGL::PopMatrix();
        engine->SetViewport(engine->GetViewportWidth(), engine->GetViewportHeight());
    }
    m_currentViewport = -1;
}

void EsSplitScreen::Draw2d()
{
    for (size_t i = 0; i < m_viewports.size(); ++i) {
        m_currentViewport = static_cast<int>(i);
        m_viewports[i]->Draw2d();
    }
    m_currentViewport = -1;
    if (!m_viewports.empty()) {
        Engine* engine = Engine::Instance();
        engine->SetViewport(engine->GetViewportWidth(), engine->GetViewportHeight());
    }
}

Camera* EsSplitScreen::GetCamera()
{
    // With two viewports, indices 0 and 1 pass; -1 gives null, which callers must expect. The
    // pointer returned carries no reference.
    if (m_currentViewport < 0 || m_currentViewport >= static_cast<int>(m_viewports.size())) {
        return nullptr;
    }
    return m_viewports[m_currentViewport]->GetCamera().GetPtr();
}

void EsSplitScreen::OnResize(int width, int height)
{
    for (const RCPtr<PlayerScreen>& viewport : m_viewports) {
        viewport->OnResize(width, height);
    }
}

// Input is not matched to a viewport here: every style receives the event, releases (down false)
// included. The handlers below follow the same pattern.
void EsSplitScreen::OnBlueButton(bool down)
{
    for (const RCPtr<ControlStyle>& style : m_controlStyles) {
        style->OnBlueButton(down);
    }
}

void EsSplitScreen::OnGreenButton(bool down)
{
    for (const RCPtr<ControlStyle>& style : m_controlStyles) {
        style->OnGreenButton(down);
    }
}

void EsSplitScreen::OnUpKey(bool down)
{
    for (const RCPtr<ControlStyle>& style : m_controlStyles) {
        style->OnUpKey(down);
    }
}

void EsSplitScreen::OnDownKey(bool down)
{
    for (const RCPtr<ControlStyle>& style : m_controlStyles) {
        style->OnDownKey(down);
    }
}

void EsSplitScreen::OnLeftKey(bool down)
{
    for (const RCPtr<ControlStyle>& style : m_controlStyles) {
        style->OnLeftKey(down);
    }
}

void EsSplitScreen::OnRightKey(bool down)
{
    for (const RCPtr<ControlStyle>& style : m_controlStyles) {
        style->OnRightKey(down);
    }
}

void EsSplitScreen::OnJoystickX(float x)
{
    for (const RCPtr<ControlStyle>& style : m_controlStyles) {
        style->OnJoystickX(x);
    }
}

void EsSplitScreen::OnJoystickY(float y)
{
    for (const RCPtr<ControlStyle>& style : m_controlStyles) {
        style->OnJoystickY(y);
    }
}

void EsSplitScreen::OnMouseMove(int x, int y)
{
    for (const RCPtr<ControlStyle>& style : m_controlStyles) {
        style->OnMouseMove(x, y);
    }
}

void EsSplitScreen::OnMouseButton(bool left, MouseModifiers modifiers)
{
    for (const RCPtr<ControlStyle>& style : m_controlStyles) {
        style->OnMouseButton(left, modifiers);
    }
}

void EsSplitScreen::ClearPlayers()
{
    // Not to be called from within a viewport's or style's own call: the loops above walk these
    // vectors directly and would go on with destroyed elements.
    m_viewports.clear();
    m_controlStyles.clear();
}

} // namespace Tovu
