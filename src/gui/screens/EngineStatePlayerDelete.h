#pragma once

#include "core/base/RCPtr.h"
#include "gui/screens/EngineStateText.h"
#include "gui/elements/GuiTextButton.h"

#include <string>

namespace Tovu
{

// "player-delete": asks whether to delete one profile (text 23 with its name). The delete
// button removes the name and the profile's files and goes to the main menu; cancel returns to
// "player-maint".
class EngineStatePlayerDelete : public EngineStateText
{
public:
    // The background ("paused_bg", its result not needed), the cancel
    // ("choose-player-cancel-button.txt") and delete ("player-delete-button.txt") buttons; false
    // when one does not load (the file reports).
    bool Load() override;
    // Activated: the style.
    void SetActive(bool active) override;
    // The screen style alone.
    void Draw() override;
    // The question, the delete button, the cancel button.
    void Draw2d() override;
    // To the delete button, then the cancel button.
    void OnMouseButton(bool left, MouseModifiers modifiers) override;

    // The profile to ask about. Call after changing to the screen.
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    // Removes the profile and goes to the main menu; a list that cannot be saved keeps the
    // player here, with a report.
    void DoDelete();

private:
    std::string m_name;
    RCPtr<GuiTextButton> m_deleteButton;
    RCPtr<GuiTextButton> m_cancelButton;
};

} // namespace Tovu
