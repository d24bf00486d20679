#include "game/screens/EsPetBackups.h"

#include "core/files/Localise.h"
#include "core/base/ReportError.h"
#include "gui/screens/EngineStatePlayerMaint.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/ScreenStyle.h"
#include "render/text/Font.h"
#include "render/text/FontManager.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "runtime/PlayerNames.h"
#include "zoo/record/PetPlayerInfo.h"

namespace Tovu
{

namespace
{

// Ten backups at most are kept: their rows fit between the heading and the cancel button.
constexpr float kFirstRow = 2.5f;
constexpr float kRowSpace = 1.1f;
// The heading's lines, smaller than the menus' texts so that three fit above the list.
constexpr float kHeadingRow = 0.3f;
constexpr float kHeadingLineSpace = 0.7f;
constexpr float kHeadingSize = 0.7f;

void BackupsCancel() { Engine::Instance()->ChangeState("player-maint", Engine::CHANGE_NOW); }

} // namespace

void EsPetBackups::SetActive(const bool active)
{
    if (active) {
        ActivateScreenStyle();
        SetTimeout(120.0f);
    }
    EngineStateText::SetActive(active);
    if (!active) {
        return;
    }
    m_name = EngineStatePlayerMaint::GetChosenName();
    m_outcome.clear();
    // A name becomes the backups' path: one that cannot name a file has none.
    m_backups = IsValidPlayerName(m_name) ? ListBackups(m_name) : std::vector<SaveBackup>();
    BuildMenu();
}

void EsPetBackups::BuildMenu()
{
    m_menu = new GuiMenu;
    Font* font = FontManager::Instance()->GetFont("cheri-1.0");
    for (size_t i = 0; i < m_backups.size(); ++i) {
        const RCPtr<GuiTextButton> button = LoadTextButton("player-name-button.txt", font);
        if (!button) {
            ReportError("Failed to load backup button in backups state");
            return;
        }
        button->SetFontSize(0.5f);
        button->SetSize(14.0f, 1.0f);
        button->SetPos(kFirstRow + static_cast<float>(i) * kRowSpace, 5.0f);
        button->SetText(m_backups[i].Describe());
        button->SetCommand(RCPtr<GuiCommand>(new CommandRestoreBackup(static_cast<int>(i))));
        m_menu->AddChild(RCPtr<GuiElement>(button.GetPtr()));
    }
    const RCPtr<GuiTextButton> cancel = LoadTextButton("cancel-button.txt", font);
    if (!cancel) {
        ReportError("Failed to load cancel button in backups state");
        return;
    }
    cancel->SetSize(8.0f, 2.0f);
    cancel->SetPos(14.0f, 8.0f);
    cancel->SetCallback(&BackupsCancel);
    m_menu->AddChild(RCPtr<GuiElement>(cancel.GetPtr()));
}

void EsPetBackups::Restore(const int i)
{
    if (i < 0 || static_cast<size_t>(i) >= m_backups.size()) {
        return;
    }
    const SaveBackup backup = m_backups[static_cast<size_t>(i)];
    PetPlayerInfo current(0, m_name, false, false);
    // A save cut short is finished first: the pair kept is the one the player would play.
    current.FinishInterruptedSave();
    const float played = current.LoadProgress() ? current.GetPlayTime() : 0.0f;
    if (RestoreBackup(m_name, backup, current.GetLevelFileName(), current.GetProgressFileName(), played)) {
        m_outcome = FillFormat(Localise("$$$81"), backup.Describe());
    } else {
        m_outcome = Localise("$$$82");
        Engine::Instance()->ReportError("Couldn't put back the backup " + backup.folder + " of " + m_name);
    }
    m_backups = ListBackups(m_name);
    BuildMenu();
}

void EsPetBackups::Draw() { DrawScreenStyleOnly(); }

void EsPetBackups::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    const TextWriter* writer = Engine::Instance()->GetTextWriter();
    // What the last click did stands in the heading's place: the list below says the rest.
    const std::string heading = !m_outcome.empty() ? m_outcome
                                : FillFormat(Localise(m_backups.empty() ? "$$$79" : "$$$78"), m_name);
    writer->PrintWrapped(0.0f, kHeadingRow, heading, kHeadingSize, kHeadingLineSpace, TextWriter::ALIGN_CENTRE);
    if (m_menu) {
        m_menu->DrawAndUpdate();
    }
    DrawScreenStyleOverlayForeground();
}

void EsPetBackups::OnMouseButton(const bool left, bool /*ctrl*/, bool /*shift*/)
{
    if (m_menu) {
        m_menu->OnMouseButton(left, false, false);
    }
}

bool CommandRestoreBackup::Do()
{
    if (auto* state = dynamic_cast<EsPetBackups*>(Engine::Instance()->GetState("pet-backups").GetPtr())) {
        state->Restore(m_index);
    }
    return false;
}

} // namespace Tovu
