/*
 * Keeps the current style in one function-local static and forwards the drawing and activation
 * calls to it through a helper that checks for null.
 */
#include "gui/elements/ScreenStyle.h"

#include "core/base/RCPtr.h"

namespace Tovu
{

namespace
{

// Made on the first call, so it can be used even while other static objects are being set up. It
// returns a reference so that SetScreenStyle can assign through it.
RCPtr<ScreenStyle>& CurrentStyle()
{
    static RCPtr<ScreenStyle> style;
    return style;
}

void CallCurrentStyle(void (ScreenStyle::*operation)())
{
    if (ScreenStyle* style = CurrentStyle().GetPtr()) {
        (style->*operation)();
    }
}

} // namespace

void SetScreenStyle(ScreenStyle* style) { CurrentStyle() = style; }

ScreenStyle* GetScreenStyle() { return CurrentStyle().GetPtr(); }

void DrawScreenStyleBackground() { CallCurrentStyle(&ScreenStyle::DrawBackground); }

void DrawScreenStyleForeground() { CallCurrentStyle(&ScreenStyle::DrawForeground); }

void DrawScreenStyleOverlayBackground() { CallCurrentStyle(&ScreenStyle::DrawOverlayBackground); }

void DrawScreenStyleOverlayForeground() { CallCurrentStyle(&ScreenStyle::DrawOverlayForeground); }

void ActivateScreenStyle() { CallCurrentStyle(&ScreenStyle::OnActivate); }

void DrawScreenStyleOnly()
{
    DrawScreenStyleBackground();
    DrawScreenStyleForeground();
}

} // namespace Tovu
