/*
 * Wraps each button from the base creator in a slider of its own, passing a null on as null.
 */
#include "gui/menus/SendableButtonCreator.h"

#include "gui/menus/GuiSendable.h"

namespace Tovu
{

RCPtr<GuiElement> SendableButtonCreator::Create()
{
    const RCPtr<GuiElement> button = ButtonCreator::Create();
    if (!button) {
        return nullptr;
    }
    const RCPtr<GuiSendable> sendable = new GuiSendable;
    sendable->AddChild(button);
    return sendable;
}

} // namespace Tovu
