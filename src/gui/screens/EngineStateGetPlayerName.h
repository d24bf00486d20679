#pragma once

#include "core/base/RCPtr.h"
#include "gui/screens/EngineStateNameEntry.h"
#include "gui/elements/GuiLayout.h"

#include <string>

namespace Tovu
{

// "get-name": a player types a new name. Enter or OK stores it (trimmed, in lower case) in the
// player names and names the player's record, then the choice goes on ("choose-player" for the
// next player, or its next-state name after the last); an empty or taken name, or a list that
// cannot be saved, keeps the player here with a line saying so. Cancel goes to the main menu.
//
// Its layout "layout-player-get-name.txt" holds the buttons "ok-button" and "cancel-button".
class EngineStateGetPlayerName : public EngineStateNameEntry
{
public:
    // The text entry's load, then the layout; false after a console report when the layout does
    // not load or lacks one of its buttons.
    bool Load() override;
    // Activated: an empty text and error line, player index 0, a time-out that never comes in
    // play.
    void SetActive(bool active) override;
    // The line at the depth "hi_score_text_z2".
    void Draw() override;
    // The prompt with the player's number, the error line, the layout.
    void Draw2d() override;
    // To the layout.
    void OnMouseButton(bool left, MouseModifiers modifiers) override;
    // Stores the name (see the class).
    void Finish() override;
    void Cancel() override {}

    void SetNumPlayers(int n) { m_numPlayers = n; }
    // Activation sets 0: set it after changing to the screen.
    void SetPlayerIndex(int index) { m_playerIndex = index; }
    int GetPlayerIndex() const { return m_playerIndex; }
    GuiLayout* GetLayout() const { return m_layout.GetPtr(); }

private:
    int m_numPlayers = 1;
    int m_playerIndex = 0;
    RCPtr<GuiLayout> m_layout;
};

} // namespace Tovu
