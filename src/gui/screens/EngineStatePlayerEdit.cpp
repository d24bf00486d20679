#include "gui/screens/EngineStatePlayerEdit.h"

#include "core/files/Localise.h"
#include "core/base/StringUtils.h"
#include "gui/elements/GuiTextButton.h"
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

void PlayerEditOk()
{
    if (auto* state = dynamic_cast<EngineStatePlayerEdit*>(
            Engine::Instance()->GetState(EngineScreen::PLAYER_EDIT).GetPtr())) {
        state->Finish();
    }
}

void BackToPlayerMaint() { Engine::Instance()->ChangeState(EngineScreen::PLAYER_MAINT, StateChange::NOW); }

// Whether a profile other than the one renamed has the name, in the list or by its files, in
// capitals or in the lower case of the profiles made before.
bool NameTaken(const std::string& name)
{
    PlayerNames* names = PlayerNames::Instance();
    GameSpecificEditDelete* hook = names->GetEditDeleteHook();
    return names->ExistsAsSameName(name) || (hook && (hook->HasFiles(name) || hook->HasFiles(ToLower(name))));
}

} // namespace

bool EngineStatePlayerEdit::Load()
{
    if (!EngineStateNameEntry::Load()) {
        return false;
    }
    const RCPtr<GuiTextButton> cancel = LoadTextButton("player-edit-cancel-button.txt", nullptr);
    if (!cancel) {
        return false;
    }
    cancel->SetCallback(&BackToPlayerMaint);
    const RCPtr<GuiTextButton> ok = LoadTextButton("player-edit-ok-button.txt", nullptr);
    if (!ok) {
        return false;
    }
    ok->SetCallback(&PlayerEditOk);
    m_buttons = new GuiMenu;
    m_buttons->AddChild(RCPtr<GuiElement>(ok.GetPtr()));
    m_buttons->AddChild(RCPtr<GuiElement>(cancel.GetPtr()));
    return true;
}

void EngineStatePlayerEdit::Draw() { DrawScreen(GetLineDepth(), LINE_FIXED_DEPTH); }

void EngineStatePlayerEdit::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    const TextWriter* writer = Engine::Instance()->GetTextWriter();
    writer->PrintCentre(5.0f, Localise("$$$24").c_str());
    writer->PrintCentre(10.0f, GetErrorText().c_str());
    if (m_buttons) {
        m_buttons->DrawAndUpdate();
    }
    DrawScreenStyleOverlayForeground();
}

void EngineStatePlayerEdit::OnMouseButton(const bool left, const MouseModifiers modifiers)
{
    if (m_buttons) {
        m_buttons->OnMouseButton(left, modifiers);
    }
}

void EngineStatePlayerEdit::SetName(const std::string& name)
{
    m_oldName = name;
    GetEntry().SetText(name, static_cast<int>(name.size()));
}

void EngineStatePlayerEdit::Finish()
{
    std::string name;
    if (!ReadName(&name, "$$$25")) {
        return;
    }
    Engine* engine = Engine::Instance();
    // Only the case differs: the profile keeps its stored name and files.
    if (!IsSameName(name, m_oldName)) {
        // Checked before anything changes: the files of the new name would be in the way.
        if (NameTaken(name)) {
            SetErrorText(Localise("$$$26"));
            return;
        }
        if (!PlayerNames::Instance()->RenameName(m_oldName, name)) {
            engine->ReportError("Couldn't store the player's new name.");
            return;
        }
    }
    engine->ChangeState(GetMainMenuStateName(), StateChange::NOW);
}

void EngineStatePlayerEdit::Cancel() { BackToPlayerMaint(); }

} // namespace Tovu
