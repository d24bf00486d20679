#pragma once

#include "core/base/RCPtr.h"
#include "gui/screens/EngineStateText.h"
#include "gui/menus/GuiMenu.h"

namespace Tovu
{

// "pet-main-menu": play, players, options and quit slide up over the screen style each time the
// menu is entered, with the "portal" sound and the version in the corner. Every entry starts
// the choice of players afresh; after 20 s the demo takes over, whatever the mouse does.
//
// Its menu file "pet-main-menu.txt" (the menu form) holds at least four items, in the order
// play, players, options, quit. When the player's settings name an online server it is
// "pet-main-menu-online.txt", whose fourth item lists the online zoos and whose fifth quits.
class EsPetMainMenu : public EngineStateText
{
public:
    // The menu with its four actions; false after a report when the file is missing, does not
    // load or holds fewer than four items.
    bool Load() override;
    // Writes "MAIN MENU!! active: " and the flag; activated, the sound, the slide, no player
    // records and the time-out.
    void SetActive(bool active) override;
    // The screen style alone.
    void Draw() override;
    // The menu and "v.1.0".
    void Draw2d() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton(bool left, MouseModifiers modifiers) override;
    // To "pet-demo".
    void OnTimeout() override;

    GuiMenu* GetMenu() const { return m_menu.GetPtr(); }

private:
    RCPtr<GuiMenu> m_menu;
    bool m_rowSpaceRead = false;
    float m_rowSpace = 0.0f;
};

// The menu items' actions, in menu order; the fourth is the shell's quit.
void PlayCallback();
void PlayerMaintCallback();
void OptionsCallback();
// The online menu's fifth item: "pet-list-zoos".
void OnlineZoosCallback();

} // namespace Tovu
