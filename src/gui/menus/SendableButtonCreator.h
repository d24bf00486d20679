#pragma once

#include "gui/menus/ButtonCreator.h"

namespace Tovu
{

// A button creator whose buttons each come inside a GuiSendable of their own, of size 0 x 0 at
// (0, 0) until its owner places it, so that the menu's items can slide.
class SendableButtonCreator : public ButtonCreator
{
public:
    // The button inside a new sendable; null when the button is.
    RCPtr<GuiElement> Create() override;
};

} // namespace Tovu
