/*
 * Keeps one list of labelled commands for the whole game, which callers clear and refill by index.
 */
#include "zoo/HudMenu.h"

namespace Tovu
{

HudMenu* HudMenu::Instance()
{
    static HudMenu menu;
    return &menu;
}

void HudMenu::Clear() { m_buttons.clear(); }

void HudMenu::SetButton(const int index, const std::string& label, const RCPtr<PetCommand>& command)
{
    if (index < 0) {
        return;
    }
    if (static_cast<size_t>(index) >= m_buttons.size()) {
        // Setting index 2 in an empty list makes three entries, the first two without a command.
        m_buttons.resize(static_cast<size_t>(index) + 1);
    }
    if (command) {
        command->SetHudButton(index);
    }
    m_buttons[static_cast<size_t>(index)] = Button{label, command};
}

} // namespace Tovu
