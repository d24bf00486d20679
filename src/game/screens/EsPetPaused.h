#pragma once

#include "core/base/RCPtr.h"
#include "gui/menus/GuiMenu.h"
#include "runtime/EngineState.h"

namespace Tovu
{

// "pet-paused": the frozen zoo, drawn by the play state under a dim bluish colour, with the
// screen style's rising hearts, and four buttons that slide up into a column on each entry: back
// to the zoo, the options, save and quit (through the achievements to the title), and the
// achievements (both screens come back here). The zoo does not run meanwhile.
//
// Its menu file "pet-pause-menu.txt" (the menu form) holds at least four items, in that order.
// When the player's settings name an online server it is "pet-pause-menu-online.txt", whose
// fifth item uploads the zoo. A zoo visited from the online list, whose record is never saved,
// has "pet-pause-menu-visit.txt" instead: its third item quits to the title, and nothing saves
// or uploads it.
class EsPetPaused : public EngineState
{
public:
    // Both menus, their buttons 10 x 2 from "player-name-button.txt" in "cheri-1.0", at top 5,
    // left 8; false after a report when a file is missing, does not load or holds under four
    // items.
    bool Load() override;
    // Entered: the visit's menu for a record that is never saved, else the player's; each item
    // from top 20 to its row, 2.125 apart, in 0.2 s.
    void SetActive(bool active) override;
    // The play state's 3-D view under the colour (0.5, 0.5, 1, 1), then the style's hearts.
    void Draw() override;
    // The online replies only; the zoo stands still.
    void Update() override;
    // The menu; none of the play state's overlay.
    void Draw2d() override;
    // The play state's: what its view draws asks the Engine for the camera (the trees' leaves
    // and the yard's panes sort by it), and the view drawn here is the play state's.
    Camera* GetCamera() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton(bool left, MouseModifiers modifiers) override;

    // The menu shown.
    GuiMenu* GetMenu() const { return m_shown; }

private:
    RCPtr<GuiMenu> m_menu;
    RCPtr<GuiMenu> m_visitMenu;
    GuiMenu* m_shown = nullptr;
};

// The menu items' actions, in menu order.
void PauseBackToGame();
void PauseOptions();
// Player 0's game saved, then the achievements on the way to the title and the statistics sent.
// A save that fails keeps the menu with the failure on screen, so that the player may go back
// or try again.
void PauseSaveAndQuit();
void PauseAchievements();
// The visit's third item: to the title, nothing saved and no statistics sent.
void PauseQuitVisit();
// The online menu's fifth item: "pet-upload".
void PauseUploadZoo();

} // namespace Tovu
