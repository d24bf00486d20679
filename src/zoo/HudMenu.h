#pragma once

#include "core/RCPtr.h"
#include "zoo/PetCommand.h"

#include <string>
#include <vector>

namespace Tovu
{

// The heads-up action menu: the buttons the avatar's near or carried item offers, each with
// its label and the command a press runs. It stands in for the drawn menu: it keeps what it is
// given, and nothing shows it yet (the action button acts instead).
class HudMenu
{
public:
    struct Button
    {
        std::string label;
        RCPtr<PetCommand> command;
    };

    // The one menu of the game, made on first use.
    static HudMenu* Instance();

    // No buttons.
    void Clear();
    // Button index shows the label and runs the command, which learns its index; the buttons
    // before it that were not set stay empty.
    void SetButton(int index, const std::string& label, const RCPtr<PetCommand>& command);

    const std::vector<Button>& GetButtons() const { return m_buttons; }

private:
    std::vector<Button> m_buttons;
};

} // namespace Tovu
