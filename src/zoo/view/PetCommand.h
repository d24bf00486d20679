#pragma once

#include "gui/elements/GuiCommand.h"

namespace Tovu
{

// What a button of the zoo's action menu runs. No command is ever kept by the GUI's history.
class PetCommand : public GuiCommand
{
public:
    // False, so the history drops it; every command's Do calls it first.
    bool Do() override;

    // The index of the menu button that shows the command; -1 until the menu sets it.
    void SetHudButton(int index) { m_hudButton = index; }
    int GetHudButton() const { return m_hudButton; }

private:
    int m_hudButton = -1;
};

} // namespace Tovu
