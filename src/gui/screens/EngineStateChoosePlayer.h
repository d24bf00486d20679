#pragma once

#include "core/base/RCPtr.h"
#include "gui/screens/EngineStateText.h"
#include "gui/elements/GuiCommand.h"
#include "gui/menus/GuiSendable.h"

#include <string>

namespace Tovu
{

// Fills the GameState's player list afresh with n (1 or 2) placeholder records of the game,
// named "name1" and "name2" until the players choose.
void SetUpPlayers(int n);

// "choose-player": each player in turn picks one of up to four stored names, or "new name",
// which leads to "get-name". Only one button offers a new name: those past it are not shown.
// The name the player before chose is greyed. After the last player the screen goes to the next-state name; cancel
// goes to the back-state name. Both names are class-wide, set by the game.
class EngineStateChoosePlayer : public EngineStateText
{
public:
    enum { NUM_BUTTONS = 4 };

    // The background, the cancel button ("choose-player-cancel-button.txt") and four name
    // buttons ("player-name-button.txt"); false after a console report when one does not load.
    bool Load() override;
    // Activated: reads the names, captions the buttons, shows those up to the new-name one and
    // slides them in.
    void SetActive(bool active) override;
    // The screen style alone.
    void Draw() override;
    // The prompt (text 66 with the player's number), the name buttons shown, the cancel button.
    void Draw2d() override;
    // To the cancel button, then the name buttons shown.
    void OnMouseButton(bool left, MouseModifiers modifiers) override;

    // A new choice for n players, from the first; "get-name" learns n.
    void SetNumPlayers(int n);
    // What name button i does: a stored name names the current player's record and the next
    // player chooses (or the choice ends); the new-name button leads to "get-name" for this
    // player. Nothing for a button outside the four.
    void Choose(int buttonIndex);

    // Class-wide: they hide the per-state next-state name of the base on purpose.
    static void SetNextStateName(const std::string& name);
    static std::string GetNextStateName();
    static void SetBackStateName(const std::string& name);
    static std::string GetBackStateName();

    int GetNumPlayers() const { return m_numPlayers; }
    int GetCurrentPlayer() const { return m_currentPlayer; }
    GuiSendable* GetButton(int i) const { return m_buttons[i].button.GetPtr(); }
    const std::string& GetButtonName(int i) const { return m_buttons[i].name; }
    bool IsButtonShown(int i) const { return m_buttons[i].shown; }

private:
    struct NameButton
    {
        RCPtr<GuiSendable> button;
        std::string name;
        bool shown = false;
    };

    int m_numPlayers = 1;
    int m_currentPlayer = 0;
    RCPtr<GuiSendable> m_cancel;
    NameButton m_buttons[NUM_BUTTONS];
    int m_chosenButton = 0;
    float m_left = 0.0f;
    float m_rowSpace = 0.0f;
};

// A name button's click: Choose on the state "choose-player". Not kept by the history.
class PlayerSelectCommand : public GuiCommand
{
public:
    explicit PlayerSelectCommand(int buttonIndex) : m_buttonIndex(buttonIndex) {}
    bool Do() override;

private:
    int m_buttonIndex;
};

} // namespace Tovu
