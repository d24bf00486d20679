/*
 * Runs the turn-by-turn choice of players' names. SetNumPlayers starts a round by resetting the
 * player records and the turn; each click on a name button then reaches Choose through a
 * PlayerSelectCommand. Choose either writes a stored name into the current player's record or
 * hands the turn to the get-name screen, and it advances the turn in both cases. SetActive
 * rebuilds the buttons from the stored names, so it has to run again for each new player. The
 * state names to go to next and on cancel are shared by the whole class.
 */
#include "gui/screens/EngineStateChoosePlayer.h"

#include "core/state/GameState.h"
#include "core/files/Localise.h"
#include "core/state/PlayerInfo.h"
#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"
#include "gui/screens/EngineStateGetPlayerName.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/ScreenStyle.h"
#include "render/text/FontManager.h"
#include "render/text/TextWriter.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/EngineScreens.h"
#include "runtime/GameHooks.h"
#include "runtime/PlayerNames.h"

#include <algorithm>

namespace Tovu
{

namespace
{

// Shared by all instances and read at the moment of leaving, so they must be set before the
// players finish or cancel. The get-name screen reads the next name too, when the last player
// typed a new one.
std::string s_nextStateName;
std::string s_backStateName;

void ChoosePlayerBack() { Engine::Instance()->ChangeState(s_backStateName, StateChange::NOW); }

// Null when the registered state is missing or of another type, which is why callers test the
// result before using it.
EngineStateGetPlayerName* GetNameState()
{
    return dynamic_cast<EngineStateGetPlayerName*>(Engine::Instance()->GetState(EngineScreen::GET_NAME).GetPtr());
}

} // namespace

// The old records go first, so a round for one player after a round for two leaves no second
// record behind. Only n == 2 adds record 1; record 0 is there in either case, and Choose needs a
// record for the player whose turn it is.
void SetUpPlayers(const int n)
{
    GameState* state = Engine::Instance()->GetGameState();
    state->ClearPlayerInfos();
    state->AddPlayerInfo(CreatePlayerInfo(0, "name1"));
    if (n == 2) {
        state->AddPlayerInfo(CreatePlayerInfo(1, "name2"));
    }
}

void EngineStateChoosePlayer::SetNextStateName(const std::string& name) { s_nextStateName = name; }
std::string EngineStateChoosePlayer::GetNextStateName() { return s_nextStateName; }
void EngineStateChoosePlayer::SetBackStateName(const std::string& name) { s_backStateName = name; }
std::string EngineStateChoosePlayer::GetBackStateName() { return s_backStateName; }

bool EngineStateChoosePlayer::Load()
{
    Engine* engine = Engine::Instance();
    if (!Background().SetTexture(engine->GetConfigValue("file_bg"), "")) {
        ReportError("Failed to load bg for Choose Player state.");
        return false;
    }
    // The left edge and row spacing are kept because SetActive places the name buttons anew on
    // each activation; width and height are needed only here.
    m_left = engine->GetConfigFloat("pool_choose_button_x1");
    const float width = engine->GetConfigFloat("pool_choose_button_w");
    const float height = engine->GetConfigFloat("pool_choose_button_h");
    m_rowSpace = engine->GetConfigFloat("pool_choose_button_h_space");
    Font* font = FontManager::Instance()->GetFont("cheri-1.0");

    const RCPtr<GuiTextButton> cancel = LoadTextButton("choose-player-cancel-button.txt", font);
    if (!cancel) {
        ReportError("Failed to load back button in choose player state");
        return false;
    }
    cancel->SetSize(width, height);
    // Row 4, counted from 0, directly under the four name rows that SetActive lays out with the
    // same formula: with a spacing of 2 the names end up at 3, 5, 7 and 9 and cancel at 11.
    cancel->SetPos(4.0f * m_rowSpace + 3.0f, m_left);
    cancel->SetCallback(&ChoosePlayerBack);
    m_cancel = new GuiSendable;
    m_cancel->AddChild(RCPtr<GuiElement>(cancel.GetPtr()));

    for (int i = 0; i < NUM_BUTTONS; ++i) {
        const RCPtr<GuiTextButton> button = LoadTextButton("player-name-button.txt", font);
        if (!button) {
            ReportError("Failed to load player button in choose player state");
            return false;
        }
        button->SetSize(width, height);
        // The command carries the row number and not the name, since the name behind a row changes
        // with every activation.
        button->SetCommand(new PlayerSelectCommand(i));
        m_buttons[i].button = new GuiSendable;
        m_buttons[i].button->AddChild(RCPtr<GuiElement>(button.GetPtr()));
    }
    return true;
}

void EngineStateChoosePlayer::SetActive(const bool active)
{
    EngineStateText::SetActive(active);
    // Without loaded buttons there is nothing to caption or move, so an activation before Load
    // ends after the base class's part.
    if (!active || !m_buttons[0].button) {
        return;
    }
    ActivateScreenStyle();
    PlayerNames* names = PlayerNames::Instance();
    // Read again on each activation, so that a name just added on the get-name screen shows up for
    // the next player.
    names->Load();
    // With 2 names stored, buttons 0 and 1 carry them, button 2 says "new name" and button 3 is
    // hidden. With 4 or more, all four carry names and none offers a new one.
    const int stored = std::min(names->GetNumNames(), static_cast<int>(NUM_BUTTONS));
    for (int i = 0; i < NUM_BUTTONS; ++i) {
        NameButton& entry = m_buttons[i];
        entry.name = i < stored ? names->GetName(i) : "new name";
        // The first button after the names offers a new one; more of it would only repeat it.
        entry.shown = i <= stored;
        // Also undoes the greying left by an earlier turn, so it must come before the chosen
        // button is disabled below.
        entry.button->SetEnabled(entry.shown);
    }
    // The first player has nobody before them, so m_chosenButton, perhaps left from an earlier
    // round, is used only from the second player on.
    if (m_currentPlayer > 0) {
        m_buttons[m_chosenButton].button->SetEnabled(false);
    }
    for (int i = 0; i < NUM_BUTTONS; ++i) {
        GuiSendable* button = m_buttons[i].button.GetPtr();
        // The caption belongs to the text button, which Load put in as the sendable's first child.
        if (auto* text = dynamic_cast<GuiTextButton*>(button->GetChild(0).GetPtr())) {
            text->SetText(m_buttons[i].name);
        }
        const float row = static_cast<float>(i);
        // SetPos takes the vertical position first and SendTo the horizontal one first. Each row
        // starts at 20 and heads for its own place, with a last argument of 0.1 for the first row
        // up to 0.4 for the fourth.
        button->SetPos(20.0f, m_left);
        button->SendTo(m_left, row * m_rowSpace + 3.0f, (row + 1.0f) * 0.1f);
    }
}

void EngineStateChoosePlayer::Draw() { DrawScreenStyleOnly(); }

void EngineStateChoosePlayer::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    TovuGL::PushAttrib(TovuGL::BLENDING);
    TovuGL::SetBlendFunc();
    TovuGL::Enable(TovuGL::BLENDING);
    const std::string prompt = FillFormat(Localise("$$$66"), ToString(m_currentPlayer + 1));
    Engine::Instance()->GetTextWriter()->PrintCentre(1.0f, prompt.c_str());
    for (const NameButton& entry : m_buttons) {
        if (entry.button && entry.shown) {
            entry.button->DrawAndUpdate();
        }
    }
    TovuGL::PopAttrib();
    if (m_cancel) {
        m_cancel->DrawAndUpdate();
    }
    DrawScreenStyleOverlayForeground();
}

void EngineStateChoosePlayer::OnMouseButton(const bool left, const MouseModifiers /*modifiers*/)
{
    // The held flag is set before the buttons hear of a press and cleared only after they have
    // heard of the release, so they see it set during both.
    if (left) {
        SetMouseHeld(true);
    }
    if (m_cancel) {
        m_cancel->OnMouseButton(left, MouseModifiers{});
    }
    for (const NameButton& entry : m_buttons) {
        if (entry.button && entry.shown) {
            entry.button->OnMouseButton(left, MouseModifiers{});
        }
    }
    if (!left) {
        SetMouseHeld(false);
    }
}

// Call it before the screen is activated: it resets the turn and the records but does not refresh
// the buttons.
void EngineStateChoosePlayer::SetNumPlayers(const int n)
{
    SetUpPlayers(n);
    m_numPlayers = n;
    m_currentPlayer = 0;
    if (EngineStateGetPlayerName* getName = GetNameState()) {
        getName->SetNumPlayers(n);
    }
}

void EngineStateChoosePlayer::Choose(const int buttonIndex)
{
    if (buttonIndex < 0 || buttonIndex >= NUM_BUTTONS) {
        return;
    }
    Engine* engine = Engine::Instance();
    PlayerNames* names = PlayerNames::Instance();
    // A row below the number of names is a stored name; the row right after them is the new-name
    // button. SetActive loaded the same list, so rows and captions agree.
    if (buttonIndex < names->GetNumNames()) {
        PlayerInfo* record = engine->GetGameState()->GetPlayerInfo(m_currentPlayer);
        // Leaves before anything has changed, so the turn stays with the same player.
        if (!record) {
            return;
        }
        m_chosenButton = buttonIndex;
        record->SetName(names->GetName(buttonIndex));
        ++m_currentPlayer;
        if (m_currentPlayer < m_numPlayers) {
            // The screen is current already, so a change of state would not build it again.
            SetActive(true);
        } else {
            engine->ChangeState(s_nextStateName, StateChange::NOW);
        }
        return;
    }
    // The row of the new-name button is also the index the added name gets at the end of the list.
    // With 2 names stored, button 2 is remembered, and the new third name is the one greyed for
    // the next player.
    m_chosenButton = buttonIndex;
    ++m_currentPlayer;
    engine->ChangeState(EngineScreen::GET_NAME, StateChange::NOW);
    if (EngineStateGetPlayerName* getName = GetNameState()) {
        // Has to follow the change of state, because activating get-name sets its player index to
        // 0. The turn has already moved on, hence the minus 1.
        getName->SetPlayerIndex(m_currentPlayer - 1);
    }
}

// Looks the screen up by name at the click, so the command holds no pointer to it.
bool PlayerSelectCommand::Do()
{
    if (auto* choose = dynamic_cast<EngineStateChoosePlayer*>(
            Engine::Instance()->GetState(EngineScreen::CHOOSE_PLAYER).GetPtr())) {
        choose->Choose(m_buttonIndex);
    }
    return false;
}

} // namespace Tovu
