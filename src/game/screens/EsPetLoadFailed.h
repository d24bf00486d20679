#pragma once

#include "core/base/RCPtr.h"
#include "gui/screens/EngineStateText.h"
#include "gui/elements/GuiLayout.h"

namespace Tovu
{

// "pet-load-failed": shown when a player's zoo does not load; the layout
// "layout-vnx-load-failed.txt" says so, and its "ok-button" returns to the title. It never
// leaves by itself.
class EsPetLoadFailed : public EngineStateText
{
public:
    // The layout with the OK button's action; false after a report when the layout does not
    // load or has no "ok-button".
    bool Load() override;
    // The screen style alone.
    void Draw() override;
    // Nothing: no time-out.
    void Update() override {}
    // The layout between the style's overlay hooks.
    void Draw2d() override;
    // To the layout.
    void OnMouseButton(bool left, MouseModifiers modifiers) override;

    GuiLayout* GetLayout() const { return m_layout.GetPtr(); }

private:
    RCPtr<GuiLayout> m_layout;
};

// The OK button's action: the title at once.
void LoadFailedOk();

} // namespace Tovu
