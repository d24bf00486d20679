#include "game/screens/EsPetBackups.h"

#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"
#include "core/base/Timestamp.h"
#include "core/maths/Colour.h"
#include "core/files/Localise.h"
#include "core/state/GameState.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/ScreenStyle.h"
#include "gui/screens/EngineStatePlayerMaint.h"
#include "render/text/Font.h"
#include "render/text/FontManager.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "runtime/EngineScreens.h"
#include "runtime/GameHooks.h"
#include "runtime/PlayerNames.h"
#include "zoo/record/BackupLoads.h"
#include "zoo/record/GameScreens.h"
#include "zoo/record/PetPlayerInfo.h"

#include <algorithm>

namespace Tovu
{

namespace
{

// A page of rows fits between the heading and the buttons below them.
constexpr float kFirstRow = 2.5f;
constexpr float kRowSpace = 1.4f;
constexpr float kRowHeight = 1.2f;
constexpr float kRowWidth = 20.0f;
constexpr float kRowSize = 0.6f;
// Dark on the pale buttons, and a damaged one in red.
constexpr Colour kRowColour(0.1f, 0.1f, 0.25f, 1.0f);
constexpr Colour kDamagedColour(0.6f, 0.05f, 0.05f, 1.0f);
// The heading's lines, smaller than the menus' texts so that three fit above the list.
constexpr float kHeadingRow = 0.3f;
constexpr float kHeadingLineSpace = 0.7f;
constexpr float kHeadingSize = 0.7f;
// The buttons under the list, in one row across the screen's 24 columns.
constexpr float kButtonRow = 14.0f;

EsPetBackups* GetBackupsState()
{
    return dynamic_cast<EsPetBackups*>(Engine::Instance()->GetState(GameScreen::PET_BACKUPS).GetPtr());
}

void BackupsCancel() { Engine::Instance()->ChangeState(EngineScreen::PLAYER_MAINT, StateChange::NOW); }

void BackupsPreviousPage()
{
    if (EsPetBackups* state = GetBackupsState()) {
        state->TurnPage(-1);
    }
}

void BackupsNextPage()
{
    if (EsPetBackups* state = GetBackupsState()) {
        state->TurnPage(1);
    }
}

void BackupsPlay()
{
    if (const EsPetBackups* state = GetBackupsState()) {
        state->PlayRestored();
    }
}

// "Kept <when>, <time played> played": the time kept first, which tells the rows apart. A
// damaged one's play time is not known to be true.
std::string RowText(const SaveBackup& backup, const bool whole)
{
    const std::string kept = "Kept " + Timestamp(backup.savedAt).ToString();
    if (!whole) {
        return FillFormat(Localise("$$$83"), kept);
    }
    std::string played = Timestamp(backup.playSeconds).ToDurationString();
    Trim(&played);
    return kept + ", " + played + " played";
}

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
    m_restored = false;
    m_page = 0;
    ListAndCheck();
    BuildMenu();
}

void EsPetBackups::ListAndCheck()
{
    // A name becomes the backups' path: one that cannot name a file has none.
    m_backups = IsValidPlayerName(m_name) ? ListBackups(m_name) : std::vector<SaveBackup>();
    m_whole.clear();
    for (const SaveBackup& backup : m_backups) {
        m_whole.push_back(BackupLoads(backup));
    }
    m_page = std::min(m_page, GetNumPages() - 1);
}

bool EsPetBackups::IsWhole(const int i) const { return i >= 0 && static_cast<size_t>(i) < m_whole.size() && m_whole[static_cast<size_t>(i)]; }

int EsPetBackups::GetNumPages() const
{
    return std::max(1, (static_cast<int>(m_backups.size()) + ROWS_PER_PAGE - 1) / ROWS_PER_PAGE);
}

void EsPetBackups::BuildMenu()
{
    m_menu = new GuiMenu;
    Font* font = FontManager::Instance()->GetFont("cheri-1.0");
    const int first = m_page * ROWS_PER_PAGE;
    const int last = std::min(static_cast<int>(m_backups.size()), first + ROWS_PER_PAGE);
    for (int i = first; i < last; ++i) {
        const RCPtr<GuiTextButton> button = LoadTextButton("player-name-button.txt", font);
        if (!button) {
            ReportError("Failed to load backup button in backups state");
            return;
        }
        button->SetFontSize(kRowSize);
        button->SetSize(kRowWidth, kRowHeight);
        button->SetPos(kFirstRow + static_cast<float>(i - first) * kRowSpace, 0.5f * (24.0f - kRowWidth));
        button->SetText(RowText(m_backups[static_cast<size_t>(i)], IsWhole(i)));
        button->SetColour(IsWhole(i) ? kRowColour : kDamagedColour);
        button->SetCommand(RCPtr<GuiCommand>(new CommandRestoreBackup(i)));
        m_menu->AddChild(RCPtr<GuiElement>(button.GetPtr()));
    }
    struct Below
    {
        const char* file;
        const char* caption;  // null: the file's own
        float left;
        float width;
        GuiCallback action;
        bool shown;
    };
    // Once a save is put back, playing it is the way on, and going back no cancel.
    const Below buttons[] = {
        {"more1.txt", nullptr, 0.5f, 3.0f, &BackupsPreviousPage, m_page > 0},
        {"more2.txt", nullptr, 20.5f, 3.0f, &BackupsNextPage, m_page + 1 < GetNumPages()},
        {"cancel-button.txt", m_restored ? "$$$86" : nullptr, m_restored ? 4.0f : 8.0f, m_restored ? 7.5f : 8.0f,
         &BackupsCancel, true},
        {"player-name-button.txt", "$$$85", 12.5f, 7.5f, &BackupsPlay, m_restored},
    };
    for (const Below& below : buttons) {
        if (!below.shown) {
            continue;
        }
        const RCPtr<GuiTextButton> button = LoadTextButton(below.file, font);
        if (!button) {
            ReportError(std::string("Failed to load ") + below.file + " in backups state");
            return;
        }
        if (below.caption) {
            button->SetText(Localise(below.caption));
        }
        button->SetSize(below.width, 2.0f);
        button->SetPos(kButtonRow, below.left);
        button->SetCallback(below.action);
        m_menu->AddChild(RCPtr<GuiElement>(button.GetPtr()));
    }
}

void EsPetBackups::TurnPage(const int by)
{
    const int page = std::clamp(m_page + by, 0, GetNumPages() - 1);
    if (page != m_page) {
        m_page = page;
        BuildMenu();
    }
}

void EsPetBackups::Restore(const int i)
{
    if (i < 0 || static_cast<size_t>(i) >= m_backups.size()) {
        return;
    }
    const SaveBackup backup = m_backups[static_cast<size_t>(i)];
    // Checked again: it may have changed since it was listed.
    if (!BackupLoads(backup)) {
        m_outcome = Localise("$$$84");
        // The heading says it on the screen.
        ReportError("The backup " + backup.folder + " of " + m_name + " is damaged: it was not put back");
        ListAndCheck();
        BuildMenu();
        return;
    }
    PetPlayerInfo current(0, m_name);
    // A save cut short is finished first: the pair kept is the one the player would play.
    current.FinishInterruptedSave();
    const float played = current.LoadProgress() ? current.GetPlayTime() : 0.0f;
    if (RestoreBackup(m_name, backup, current.GetLevelFileName(), current.GetProgressFileName(), played)) {
        m_outcome = FillFormat(Localise("$$$81"), backup.Describe());
        m_restored = true;
    } else {
        m_outcome = Localise("$$$82");
        Engine::Instance()->ReportError("Couldn't put back the backup " + backup.folder + " of " + m_name);
    }
    m_page = 0;
    ListAndCheck();
    BuildMenu();
}

void EsPetBackups::PlayRestored() const
{
    if (!m_restored) {
        return;
    }
    Engine* engine = Engine::Instance();
    GameState* records = engine->GetGameState();
    records->ClearPlayerInfos();
    records->AddPlayerInfo(CreatePlayerInfo(0, m_name));
    engine->ChangeState(GameScreen::PET_START, StateChange::NOW);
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

void EsPetBackups::OnMouseButton(const bool left, const MouseModifiers /*modifiers*/)
{
    if (m_menu) {
        m_menu->OnMouseButton(left, MouseModifiers{});
    }
}

bool CommandRestoreBackup::Do()
{
    if (EsPetBackups* state = GetBackupsState()) {
        state->Restore(m_index);
    }
    return false;
}

} // namespace Tovu
