/*
 * Takes a typed name, stores it in the list of player names and gives it to the player whose index
 * was set after activation. Enter and the OK button both end in Finish, which checks, stores and
 * assigns the name and then picks the next screen. It works in tandem with the choose-player
 * screen, which sets the number of players and the index, and has already advanced its own turn
 * before coming here.
 */
#include "gui/screens/EngineStateGetPlayerName.h"

#include "core/state/GameState.h"
#include "core/files/Localise.h"
#include "core/state/PlayerInfo.h"
#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"
#include "gui/screens/EngineStateChoosePlayer.h"
#include "gui/elements/ScreenStyle.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "runtime/EngineScreens.h"
#include "runtime/GameHooks.h"
#include "runtime/PlayerNames.h"

namespace Tovu
{

namespace
{

// Button callbacks are plain functions without an object, so the state is looked up by name.
void GetNameOk()
{
    if (auto* state = dynamic_cast<EngineStateGetPlayerName*>(
            Engine::Instance()->GetState(EngineScreen::GET_NAME).GetPtr())) {
        state->Finish();
    }
}

void GetNameCancel() { Engine::Instance()->ChangeState(GetMainMenuStateName(), StateChange::NOW); }

} // namespace

bool EngineStateGetPlayerName::Load()
{
    if (!EngineStateNameEntry::Load()) {
        return false;
    }
    m_layout = new GuiLayout;
    const RCPtr<GuiElement> ok = m_layout->OpenAndLoad("layout-player-get-name.txt") ? m_layout->GetElement("ok-button") : nullptr;
    const RCPtr<GuiElement> cancel = ok ? m_layout->GetElement("cancel-button") : nullptr;
    // One test covers three failures: a layout that does not load leaves ok null, and a null ok
    // leaves cancel null.
    if (!cancel) {
        ReportError("Failed to load GUI layout for player get name");
        return false;
    }
    ok->SetCallback(&GetNameOk);
    cancel->SetCallback(&GetNameCancel);
    return true;
}

void EngineStateGetPlayerName::SetActive(const bool active)
{
    EngineStateNameEntry::SetActive(active);
    if (active) {
        SetElapsedTime(0.0f);
        SetTimeout(12000.0f);
        // Only a default: the choose-player screen sets the real index right after the change of
        // state, and the next activation would wipe an index set earlier.
        m_playerIndex = 0;
    }
}

void EngineStateGetPlayerName::Draw() { DrawScreen(GetLineDepth(), LINE_BY_WIDTH); }

void EngineStateGetPlayerName::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    const TextWriter* writer = Engine::Instance()->GetTextWriter();
    // Indices count from 0 but the prompt from 1, so index 1 is addressed as player 2.
    const std::string prompt =
        FillFormat(Localise("Player %d, please type your name then hit return"), ToString(m_playerIndex + 1));
    writer->PrintCentre(5.0f, prompt.c_str());
    writer->PrintCentre(12.5f, GetErrorText().c_str());
    if (m_layout) {
        m_layout->DrawAndUpdate();
    }
    DrawScreenStyleOverlayForeground();
}

void EngineStateGetPlayerName::OnMouseButton(const bool left, const MouseModifiers modifiers)
{
    if (m_layout) {
        m_layout->OnMouseButton(left, modifiers);
    }
}

void EngineStateGetPlayerName::Finish()
{
    std::string name;
    // ReadName has already put the message for an empty name on the error line.
    if (!ReadName(&name, "$$$21")) {
        return;
    }
    PlayerNames* names = PlayerNames::Instance();
    // Must come before AddName, or the name would be found as its own duplicate.
    if (names->ExistsAsSameName(name)) {
        SetErrorText(Localise("$$$22"));
        return;
    }
    names->AddName(name);
    Engine* engine = Engine::Instance();
    if (!names->Save()) {
        // Every screen reads the file again: a name kept only in memory would vanish.
        names->RemoveLastName();
        engine->ReportError("Couldn't store the new player's name.");
        return;
    }
    // The record is named only after the save succeeded, so a failure leaves it as it was and the
    // player can try again.
    if (PlayerInfo* record = engine->GetGameState()->GetPlayerInfo(m_playerIndex)) {
        record->SetName(name);
    }
    // With 2 players, index 0 returns to the choice for the second player and index 1 moves on to
    // the next state. A single player has index 0 and moves on at once.
    if (m_playerIndex == m_numPlayers - 1) {
        engine->ChangeState(EngineStateChoosePlayer::GetNextStateName(), StateChange::NOW);
    } else {
        engine->ChangeState(EngineScreen::CHOOSE_PLAYER, StateChange::NOW);
    }
}

} // namespace Tovu
