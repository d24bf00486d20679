/*
 * Hands drawing and clicks to a layout whose button calls LoadFailedOk, the one way out of this
 * screen in the code here. Load has to succeed first: until then the layout is null, Draw2d shows
 * just the style's overlay and clicks do nothing.
 */
#include "game/screens/EsPetLoadFailed.h"

#include "core/base/ReportError.h"
#include "gui/elements/ScreenStyle.h"
#include "runtime/Engine.h"
#include "zoo/record/GameScreens.h"

namespace Tovu
{

void LoadFailedOk() { Engine::Instance()->ChangeState(GameScreen::PET_TITLE, StateChange::NOW); }

bool EsPetLoadFailed::Load()
{
    // The button is looked up by name: a layout without it fails as a broken one.
    m_layout = GuiLayout::LoadWithAction("layout-vnx-load-failed.txt", "ok-button", &LoadFailedOk);
    if (!m_layout) {
        ReportError("Failed to load GUI for load failed");
        return false;
    }
    return true;
}

void EsPetLoadFailed::Draw() { DrawScreenStyleOnly(); }

void EsPetLoadFailed::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    if (m_layout) {
        m_layout->DrawAndUpdate();
    }
    DrawScreenStyleOverlayForeground();
}

void EsPetLoadFailed::OnMouseButton(const bool left, const MouseModifiers modifiers)
{
    if (m_layout) {
        m_layout->OnMouseButton(left, modifiers);
    }
}

} // namespace Tovu
