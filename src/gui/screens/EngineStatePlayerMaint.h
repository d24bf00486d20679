#pragma once

#include "core/base/RCPtr.h"
#include "gui/screens/EngineStateText.h"
#include "gui/elements/GuiCommand.h"
#include "gui/menus/GuiMenu.h"

namespace Tovu
{

// "player-maint": a row per stored name, with an edit and a delete button (and, when the game
// names a backups screen, a backups button), sliding in from below, and a cancel button back
// to the main menu. The list is built again from the file on every activation.
class EngineStatePlayerMaint : public EngineStateText
{
public:
    // Activated: the style, a time-out of 120 s that does nothing, and the list. A button file
    // that does not load is reported on the console and ends the list there, without cancel.
    void SetActive(bool active) override;
    // The screen style alone.
    void Draw() override;
    // The rows and the cancel button.
    void Draw2d() override;
    // To the rows and the cancel button.
    void OnMouseButton(bool left, MouseModifiers modifiers) override;

    GuiMenu* GetMenu() const { return m_menu.GetPtr(); }

    // Class-wide, set by the game: the state a row's backups button leads to; "" for none,
    // and then no row has one.
    static void SetBackupsStateName(const std::string& name);
    // The name of the row whose backups button was clicked last, for that state to read as it
    // opens.
    static const std::string& GetChosenName();

private:
    // Adds row i for the name; false after a report when a button does not load.
    bool AddRow(int i, const std::string& name);

    RCPtr<GuiMenu> m_menu;
    bool m_layoutRead = false;
    float m_left = 0.0f;
    float m_rowSpace = 0.0f;
};

// A row's edit button: "player-edit" for the name at the index the list had when it was built.
// Nothing when the list has no such name. Not kept by the history.
class CommandEdit : public GuiCommand
{
public:
    explicit CommandEdit(int nameIndex) : m_nameIndex(nameIndex) {}
    bool Do() override;

private:
    int m_nameIndex;
};

// A row's delete button: "player-delete" asking about the name at the index. Nothing when the
// list has no such name. Not kept by the history.
class CommandDelete : public GuiCommand
{
public:
    explicit CommandDelete(int nameIndex) : m_nameIndex(nameIndex) {}
    bool Do() override;

private:
    int m_nameIndex;
};

// A row's backups button: the backups state for the name at the index. Nothing when the list
// has no such name. Not kept by the history.
class CommandBackups : public GuiCommand
{
public:
    explicit CommandBackups(int nameIndex) : m_nameIndex(nameIndex) {}
    bool Do() override;

private:
    int m_nameIndex;
};

} // namespace Tovu
