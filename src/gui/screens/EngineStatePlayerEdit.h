#pragma once

#include "core/base/RCPtr.h"
#include "gui/screens/EngineStateNameEntry.h"
#include "gui/menus/GuiMenu.h"

#include <string>

namespace Tovu
{

// "player-edit": types a new name for one profile, which starts typed in. OK or Enter renames
// the profile and its files and goes to the main menu; an empty name, or one that another
// profile or unlisted files already have, keeps the player here with a line saying so. Cancel
// returns to "player-maint".
class EngineStatePlayerEdit : public EngineStateNameEntry
{
public:
    // The text entry's load, then the OK ("player-edit-ok-button.txt") and cancel
    // ("player-edit-cancel-button.txt") buttons, placed by their files; false when one does not
    // load (the file reports).
    bool Load() override;
    // The line at a fixed depth with a wider gap before the cursor.
    void Draw() override;
    // The prompt (text 24), the error line, the buttons.
    void Draw2d() override;
    // To the buttons.
    void OnMouseButton(bool left, MouseModifiers modifiers) override;
    // Renames (see the class).
    void Finish() override;
    // Back to "player-maint".
    void Cancel() override;

    // The profile to rename: typed in, the cursor at its end. Call after changing to the screen.
    void SetName(const std::string& name);

private:
    RCPtr<GuiMenu> m_buttons;
    std::string m_oldName;
};

} // namespace Tovu
