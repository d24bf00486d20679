/*
 * Asks whether the player named in m_name should be deleted and acts on the answer. The two
 * buttons call free functions: the delete button looks the state up and runs DoDelete, and cancel
 * goes back to the player maintenance screen. After a successful deletion control goes to the main
 * menu, while a failed one leaves the question standing.
 */
#include "gui/screens/EngineStatePlayerDelete.h"

#include "core/files/Localise.h"
#include "gui/elements/ScreenStyle.h"
#include "render/text/FontManager.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "runtime/EngineScreens.h"
#include "runtime/GameHooks.h"
#include "runtime/PlayerNames.h"

namespace Tovu
{

namespace
{

// The callback gets no object, so it finds the screen through the Engine; if the state is missing
// or of another type, the click does nothing.
void PlayerDeleteYes()
{
    if (auto* state = dynamic_cast<EngineStatePlayerDelete*>(
            Engine::Instance()->GetState(EngineScreen::PLAYER_DELETE).GetPtr())) {
        state->DoDelete();
    }
}

void PlayerDeleteCancel() { Engine::Instance()->ChangeState(EngineScreen::PLAYER_MAINT, StateChange::NOW); }

} // namespace

bool EngineStatePlayerDelete::Load()
{
    Engine* engine = Engine::Instance();
    Background().SetTexture(engine->GetConfigValue("paused_bg"), "");
    const float x1 = engine->GetConfigFloat("pool_choose_button_x1");
    const float width = engine->GetConfigFloat("pool_choose_button_w");
    const float height = engine->GetConfigFloat("pool_choose_button_h");
    const float rowSpace = engine->GetConfigFloat("pool_choose_button_h_space");
    Font* font = FontManager::Instance()->GetFont("cheri-1.0");

    // Uses the same button file as the choose-player screen, so a change to that file shows on
    // both.
    m_cancelButton = LoadTextButton("choose-player-cancel-button.txt", font);
    if (!m_cancelButton) {
        return false;
    }
    m_cancelButton->SetSize(width, height);
    // One row below the delete button, which sits at 5: with a spacing of 2, cancel is at 7.
    m_cancelButton->SetPos(5.0f + rowSpace, x1);
    m_cancelButton->SetCallback(&PlayerDeleteCancel);
    m_deleteButton = LoadTextButton("player-delete-button.txt", font);
    if (!m_deleteButton) {
        return false;
    }
    m_deleteButton->SetSize(width, height);
    m_deleteButton->SetPos(5.0f, x1);
    m_deleteButton->SetCallback(&PlayerDeleteYes);
    return true;
}

void EngineStatePlayerDelete::SetActive(const bool active)
{
    if (active) {
        ActivateScreenStyle();
    }
}

void EngineStatePlayerDelete::Draw() { DrawScreenStyleOnly(); }

void EngineStatePlayerDelete::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    // Built on every frame from m_name, the same member DoDelete passes on, so the question always
    // names the player who would be removed.
    const std::string question = FillFormat(Localise("$$$23"), m_name);
    Engine::Instance()->GetTextWriter()->PrintCentre(3.0f, question.c_str());
    for (GuiTextButton* button : {m_deleteButton.GetPtr(), m_cancelButton.GetPtr()}) {
        // Load stops at the first button that fails, so either pointer may still be null here and
        // in OnMouseButton.
        if (button) {
            button->DrawAndUpdate();
        }
    }
    DrawScreenStyleOverlayForeground();
}

// Both buttons get each press and release, whichever lies under the mouse; the given modifiers are
// replaced by default ones.
void EngineStatePlayerDelete::OnMouseButton(const bool left, const MouseModifiers /*modifiers*/)
{
    for (GuiTextButton* button : {m_deleteButton.GetPtr(), m_cancelButton.GetPtr()}) {
        if (button) {
            button->OnMouseButton(left, MouseModifiers{});
        }
    }
}

void EngineStatePlayerDelete::DoDelete()
{
    Engine* engine = Engine::Instance();
    // When this fails the screen does not change, so the player sees the report with the question
    // still there and can try again or cancel.
    if (!PlayerNames::Instance()->RemoveName(m_name)) {
        engine->ReportError("Couldn't store the list without the deleted player.");
        return;
    }
    engine->ChangeState(GetMainMenuStateName(), StateChange::NOW);
}

} // namespace Tovu
