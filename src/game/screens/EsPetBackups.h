#pragma once

#include "core/base/RCPtr.h"
#include "gui/screens/EngineStateText.h"
#include "gui/elements/GuiCommand.h"
#include "gui/menus/GuiMenu.h"
#include "zoo/record/SaveBackups.h"

#include <string>
#include <vector>

namespace Tovu
{

// "pet-backups": the earlier saves of the profile chosen on "player-maint", newest first, a
// button each with its play time and when it was kept; a click puts that save back in place,
// the pair it replaces kept among the backups first, and says how it went. Cancel returns to
// "player-maint".
class EsPetBackups : public EngineStateText
{
public:
    // Activated: the style, the name chosen on "player-maint" and its backups.
    void SetActive(bool active) override;
    // The screen style alone.
    void Draw() override;
    // The heading, the backups' buttons, the cancel button and what the last restore did.
    void Draw2d() override;
    // To the buttons.
    void OnMouseButton(bool left, bool ctrl, bool shift) override;

    // Puts backup i of the list back in place and lists the backups again; nothing outside it.
    void Restore(int i);

    const std::string& GetName() const { return m_name; }
    const std::vector<SaveBackup>& GetBackups() const { return m_backups; }
    GuiMenu* GetMenu() const { return m_menu.GetPtr(); }
    // What the last restore did, for the player; "" before one.
    const std::string& GetOutcome() const { return m_outcome; }

private:
    // The menu of the current list and the cancel button.
    void BuildMenu();

    std::string m_name;
    std::vector<SaveBackup> m_backups;
    RCPtr<GuiMenu> m_menu;
    std::string m_outcome;
};

// A backup's button: EsPetBackups::Restore on "pet-backups". Not kept by the history.
class CommandRestoreBackup : public GuiCommand
{
public:
    explicit CommandRestoreBackup(int index) : m_index(index) {}
    bool Do() override;

private:
    int m_index;
};

} // namespace Tovu
