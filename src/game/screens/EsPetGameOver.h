#pragma once

#include "core/base/RCPtr.h"
#include "gui/screens/EngineStateText.h"
#include "gui/menus/GuiMenu.h"

namespace Tovu
{

// "pet-game-over": after the last hatched herbivore is eaten. The hint box shows the loss's
// notice first; once it is closed, the localised line 15 in coloured 3-D letters fades in over
// 4 s, with the line 16 under it and the yes and no buttons: yes starts again through
// "pet-start" at once, no fades to the title. The box opening again hides all that and starts
// the fade over. The fade is one for the program, so a later visit without the box shows the
// line at once. It never leaves by itself.
class EsPetGameOver : public EngineStateText
{
public:
    // The 3-D line (three colours in turn) and the two buttons, 4 x 2 at row 11, columns 8 and
    // 12, from "button-yes.txt" and "button-no.txt" in "cheri-1.0"; false when a button's file
    // does not load.
    bool Load() override;
    // Entered: the box unlocked, so that it takes texts again; the line at z -2 and y
    // "vnx-game-over-y" (read once).
    void SetActive(bool active) override;
    // The screen style around either nothing (the box showing: the fade back to 0) or the line
    // at the fade's opacity.
    void Draw() override;
    // The screen timer and the box's typing.
    void Update() override;
    // The box while it shows, else the line 16 at row 9 and the buttons.
    void Draw2d() override;
    // The box while it shows, else the buttons.
    void OnMouseButton(bool left, bool ctrl, bool shift) override;
    // Never leaves by itself.
    void OnTimeout() override {}

    // The fade back to 0: the line of a game lost before is no part of this one.
    void OnNewGame() override;

    // The line's opacity: kept from one visit to the next within a game.
    float GetFade() const { return m_fade; }
    GuiMenu* GetMenu() const { return m_menu.GetPtr(); }

private:
    RCPtr<GuiMenu> m_menu;
    float m_fade = 0.0f;
};

// The buttons' actions.
void GameOverYes();
void GameOverNo();

} // namespace Tovu
