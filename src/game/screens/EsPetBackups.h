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
// button each with when it was kept and its play time, a page of them at a time with buttons to
// the others. Each backup is checked as a start checks a saved game when listed and again when
// clicked: a damaged one says so and is never put back. A click on a whole one puts that save
// back in place, the pair it replaces kept among the backups first, says how it went, and offers
// to play it. Cancel (Back, once a save is put back) returns to "player-maint".
class EsPetBackups : public EngineStateText
{
public:
    static constexpr int ROWS_PER_PAGE = 8;

    // Activated: the style, the name chosen on "player-maint" and its backups, first page.
    void SetActive(bool active) override;
    // The screen style alone.
    void Draw() override;
    // The heading, the backups' buttons, the cancel button and what the last restore did.
    void Draw2d() override;
    // To the buttons.
    void OnMouseButton(bool left, MouseModifiers modifiers) override;

    // Puts backup i of the list back in place when it loads and lists the backups again;
    // nothing outside it.
    void Restore(int i);
    // The page before or after this one, when there is one.
    void TurnPage(int by);
    // Starts the profile's game, which plays the save put back.
    void PlayRestored() const;

    const std::string& GetName() const { return m_name; }
    const std::vector<SaveBackup>& GetBackups() const { return m_backups; }
    // Whether backup i loads (listed as whole).
    bool IsWhole(int i) const;
    int GetPage() const { return m_page; }
    int GetNumPages() const;
    GuiMenu* GetMenu() const { return m_menu.GetPtr(); }
    // What the last restore did, for the player; "" before one.
    const std::string& GetOutcome() const { return m_outcome; }
    bool HasRestored() const { return m_restored; }

private:
    // The backups and whether each loads.
    void ListAndCheck();
    // The menu of the current page and the buttons below it.
    void BuildMenu();

    std::string m_name;
    std::vector<SaveBackup> m_backups;
    std::vector<bool> m_whole;
    int m_page = 0;
    RCPtr<GuiMenu> m_menu;
    std::string m_outcome;
    bool m_restored = false;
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
