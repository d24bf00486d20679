#pragma once

#include "core/base/Shareable.h"

namespace Tovu
{

// The game's decoration of the menu screens, installed once. Each menu screen calls the
// current style before and after its own 3-D and 2-D drawing. The base draws nothing.
class ScreenStyle : public Shareable
{
public:
    ~ScreenStyle() override = default;

    // Behind a menu screen's 3-D view.
    virtual void DrawBackground() {}
    // Over a menu screen's 3-D view.
    virtual void DrawForeground() {}
    // Behind a menu screen's flat overlay.
    virtual void DrawOverlayBackground() {}
    // Over a menu screen's flat overlay.
    virtual void DrawOverlayForeground() {}
    // A profile screen became active.
    virtual void OnActivate() {}
};

// The current style gains a reference before the old one loses its own, so setting the
// current style again keeps it. Null clears it.
void SetScreenStyle(ScreenStyle* style);
// Null when none is set.
ScreenStyle* GetScreenStyle();

// The current style's operations; nothing without a style.
void DrawScreenStyleBackground();
void DrawScreenStyleForeground();
void DrawScreenStyleOverlayBackground();
void DrawScreenStyleOverlayForeground();
void ActivateScreenStyle();
// Background, then foreground: the 3-D view of a menu screen that shows no 3-D text.
void DrawScreenStyleOnly();

} // namespace Tovu
