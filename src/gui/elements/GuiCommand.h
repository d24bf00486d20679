#pragma once

#include "core/base/Shareable.h"

namespace Tovu
{

class GuiElement;

// What a button does when clicked, as an object handed to the GuiCommandHistory.
class GuiCommand : public Shareable
{
public:
    ~GuiCommand() override = default;

    // Runs the command; true asks the history to keep it.
    virtual bool Do() = 0;

    // Not owned: the element whose click runs the command (set by GuiElement::SetCommand, cleared
    // when that element goes).
    void SetElement(GuiElement* element) { m_element = element; }
    GuiElement* GetElement() const { return m_element; }

private:
    GuiElement* m_element = nullptr;
};

} // namespace Tovu
