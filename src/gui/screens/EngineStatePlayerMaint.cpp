/*
 * Builds the profile list as a menu of rows and passes the clicked row's name on to another
 * screen. Activation reloads the stored names and makes a new menu; drawing and mouse input then
 * go through that menu. A row's commands hold only an index, which is turned into a name at the
 * click. Edit and delete change the screen first and set the name on it afterwards, while backups
 * leaves the name in a file-level string before the change. That string and the backups state's
 * name are shared by all instances.
 */
#include "gui/screens/EngineStatePlayerMaint.h"

#include "core/files/Localise.h"
#include "core/base/ReportError.h"
#include "gui/screens/EngineStatePlayerDelete.h"
#include "gui/screens/EngineStatePlayerEdit.h"
#include "gui/menus/GuiSendable.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/ScreenStyle.h"
#include "render/text/FontManager.h"
#include "runtime/Engine.h"
#include "runtime/EngineScreens.h"
#include "runtime/GameHooks.h"
#include "runtime/PlayerNames.h"

namespace Tovu
{

namespace
{

// Read twice: by AddRow as a row is built and by CommandBackups at the click. A new value
// therefore adds or removes the buttons only at the next activation.
std::string g_backupsStateName;
// Holds the last successful choice; a click that finds no name leaves the earlier value in place.
std::string g_chosenName;

void PlayerMaintCancel() { Engine::Instance()->ChangeState(GetMainMenuStateName(), StateChange::NOW); }

// The stored name at the index, and a change to the state that takes it; "" and no change
// without such a name.
std::string GoWithName(const int nameIndex, const char* state)
{
    // Looked up at the click, so the index refers to the list as it is now, not to a copy from
    // when the row was built.
    const std::string name = PlayerNames::Instance()->GetName(nameIndex);
    if (!name.empty()) {
        Engine::Instance()->ChangeState(state, StateChange::NOW);
    }
    return name;
}

// A row's small button: its file, the caption text and the command, half-size letters.
RCPtr<GuiTextButton> RowButton(const char* file, Font* font, const char* caption, const RCPtr<GuiCommand>& command,
                               const float left)
{
    const RCPtr<GuiTextButton> button = LoadTextButton(file, font);
    if (!button) {
        return nullptr;
    }
    button->SetFontSize(0.5f);
    button->SetSize(4.0f, 1.0f);
    // SetPos takes the distance down first, then the distance across. A height of 1 placed 0.5
    // down centres the button beside the name button, which is 2 high.
    button->SetPos(0.5f, left);
    button->SetCommand(command);
    button->SetText(Localise(caption));
    return button;
}

} // namespace

void EngineStatePlayerMaint::SetActive(const bool active)
{
    if (active) {
        ActivateScreenStyle();
        SetTimeout(120.0f);
    }
    EngineStateText::SetActive(active);
    // Leaving the screen keeps the old menu; the next activation replaces it.
    if (!active) {
        return;
    }
    Engine* engine = Engine::Instance();
    // The layout settings are read on the first activation only and kept for later ones.
    if (!m_layoutRead) {
        m_layoutRead = true;
        m_left = engine->GetConfigFloat("pool_choose_button_x1") - 3.0f;
        m_rowSpace = engine->GetConfigFloat("pool_choose_button_h_space");
    }
    m_menu = new GuiMenu;
    PlayerNames* names = PlayerNames::Instance();
    names->Load();
    for (int i = 0; i < names->GetNumNames(); ++i) {
        // A failed row ends the build, but the rows already added stay in m_menu and are still
        // drawn.
        if (!AddRow(i, names->GetName(i))) {
            return;
        }
    }
    const RCPtr<GuiTextButton> cancel = LoadTextButton("cancel-button.txt", FontManager::Instance()->GetFont("cheri-1.0"));
    if (!cancel) {
        ReportError("Failed to load cancel button in player maint state");
        return;
    }
    cancel->SetSize(8.0f, 2.0f);
    // The same height as a row with index 4 would slide to, so rows 0 to 3 end above the button.
    cancel->SetPos(4.0f * m_rowSpace + 3.0f, 8.0f);
    cancel->SetCallback(&PlayerMaintCancel);
    m_menu->AddChild(RCPtr<GuiElement>(cancel.GetPtr()));
}

bool EngineStatePlayerMaint::AddRow(const int i, const std::string& name)
{
    Font* font = FontManager::Instance()->GetFont("cheri-1.0");
    const RCPtr<GuiComposite> row = new GuiComposite;
    const RCPtr<GuiTextButton> nameButton = LoadTextButton("player-name-button.txt", font);
    if (!nameButton) {
        ReportError("Failed to load player button in player maint state");
        return false;
    }
    nameButton->SetSize(8.0f, 2.0f);
    nameButton->SetPos(0.0f, m_left);
    nameButton->SetHoverEffects(false);
    nameButton->SetText(name);
    row->AddChild(RCPtr<GuiElement>(nameButton.GetPtr()));

    // The buttons stand edge to edge: the name is 8 wide, so edit starts at m_left + 8, and each
    // small button is 4 wide, which gives 12 and 16 for the next two.
    const RCPtr<GuiTextButton> edit =
        RowButton("player-name-edit-button.txt", font, "$$$27", RCPtr<GuiCommand>(new CommandEdit(i)), m_left + 8.0f);
    if (!edit) {
        ReportError("Failed to load edit button in player maint state");
        return false;
    }
    row->AddChild(RCPtr<GuiElement>(edit.GetPtr()));
    const RCPtr<GuiTextButton> remove =
        RowButton("player-name-delete-button.txt", font, "$$$28", RCPtr<GuiCommand>(new CommandDelete(i)), m_left + 12.0f);
    if (!remove) {
        ReportError("Failed to load delete button in player maint state");
        return false;
    }
    row->AddChild(RCPtr<GuiElement>(remove.GetPtr()));
    if (!g_backupsStateName.empty()) {
        const RCPtr<GuiTextButton> backups = RowButton("player-name-backups-button.txt", font, "$$$77",
                                                       RCPtr<GuiCommand>(new CommandBackups(i)), m_left + 16.0f);
        if (!backups) {
            ReportError("Failed to load backups button in player maint state");
            return false;
        }
        row->AddChild(RCPtr<GuiElement>(backups.GetPtr()));
    }

    const RCPtr<GuiSendable> slide = new GuiSendable;
    slide->AddChild(RCPtr<GuiElement>(row.GetPtr()));
    // The slide carries the whole row, so the buttons keep their places relative to each other. It
    // starts 20 down; SendTo takes across first, the reverse of SetPos. With a row space of 2, row
    // 2 would go to 2 * 2 + 3 = 7 down, with 0.3 as the last argument against 0.1 for row 0.
    slide->SetPos(20.0f, 0.0f);
    const float place = static_cast<float>(i);
    slide->SendTo(0.0f, place * m_rowSpace + 3.0f, (place + 1.0f) * 0.1f);
    m_menu->AddChild(RCPtr<GuiElement>(slide.GetPtr()));
    return true;
}

void EngineStatePlayerMaint::Draw() { DrawScreenStyleOnly(); }

void EngineStatePlayerMaint::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    if (m_menu) {
        m_menu->DrawAndUpdate();
    }
    DrawScreenStyleOverlayForeground();
}

void EngineStatePlayerMaint::OnMouseButton(const bool left, const MouseModifiers /*modifiers*/)
{
    if (m_menu) {
        // The modifiers held are dropped; the buttons get a default set.
        m_menu->OnMouseButton(left, MouseModifiers{});
    }
}

void EngineStatePlayerMaint::SetBackupsStateName(const std::string& name) { g_backupsStateName = name; }

const std::string& EngineStatePlayerMaint::GetChosenName() { return g_chosenName; }

bool CommandEdit::Do()
{
    const std::string name = GoWithName(m_nameIndex, EngineScreen::PLAYER_EDIT);
    // The cast gives null when the state under this id is of another class; the screen has then
    // changed but gets no name.
    auto* edit = dynamic_cast<EngineStatePlayerEdit*>(Engine::Instance()->GetState(EngineScreen::PLAYER_EDIT).GetPtr());
    if (!name.empty() && edit) {
        // After the change: activating the screen empties its text.
        edit->SetName(name);
    }
    return false;
}

bool CommandDelete::Do()
{
    const std::string name = GoWithName(m_nameIndex, EngineScreen::PLAYER_DELETE);
    auto* remove = dynamic_cast<EngineStatePlayerDelete*>(
            Engine::Instance()->GetState(EngineScreen::PLAYER_DELETE).GetPtr());
    if (!name.empty() && remove) {
        remove->SetName(name);
    }
    return false;
}

bool CommandBackups::Do()
{
    // GoWithName does not fit here: it changes the state before it returns the name.
    const std::string name = PlayerNames::Instance()->GetName(m_nameIndex);
    if (!name.empty() && !g_backupsStateName.empty()) {
        // Before the change: the backups screen lists the name's saves as it opens.
        g_chosenName = name;
        Engine::Instance()->ChangeState(g_backupsStateName, StateChange::NOW);
    }
    return false;
}

} // namespace Tovu
