#pragma once

#include "core/base/RCPtr.h"
#include "gui/menus/GuiMenu.h"

#include <string>

namespace Tovu
{

class GuiSendable;
class GuiTextButton;
class PetCommand;

// The heads-up row of command buttons at the bottom of the play view, held game-wide. Its items
// come from "vnx-hud-menu.txt", each a sliding holder of one text button made from
// "vnx-hud-button.txt". Filling button i shows it with its label and command and lays out
// buttons 0 to i as a row centred on column 12.5, each sliding up from row 20 to
// "hud-button-y". While the hint box shows, the row is neither drawn nor given the mouse.
class HudMenu
{
public:
    // The one menu of the game, made on first use.
    static HudMenu* Instance();

    // Builds the menu from its files, every item hidden; false when the menu file does not load.
    bool Build();
    // Shows button <index> with the label and the command (told its index) and lays out the row.
    // An index outside the items, or an item without its text button, writes one console line.
    void SetButton(int index, const std::string& label, const RCPtr<PetCommand>& command);
    // Hides every item; the number of items.
    int Clear();
    // Clicks button <index>, which runs its command once; a hidden button does nothing. An index
    // outside the items writes one console line.
    void PressButton(int index);
    void Draw();
    void OnMouseButton(bool down);
    // A visible button under the mouse.
    bool IsMouseOverButton() const;
    // Null before Build.
    GuiMenu* GetMenu() const { return m_menu.GetPtr(); }
    // Item <index>, or null; its text button, or null.
    GuiSendable* GetItem(int index) const;
    GuiTextButton* GetButton(int index) const;

private:
    // The item's text button; null, after one console line, when there is none.
    GuiTextButton* FindButton(int index, const char* operation) const;

    RCPtr<GuiMenu> m_menu;
};

} // namespace Tovu
