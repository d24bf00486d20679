/*
 * Checks that a PetCommand run through the command history leaves the history's length unchanged,
 * and that its HUD button reads -1 until one is set.
 */
#include "gui/elements/GuiCommandHistory.h"
#include "zoo/view/PetCommand.h"

#include <gtest/gtest.h>

using namespace Tovu;

namespace
{

TEST(PetCommandTest, TheHistoryNeverKeepsACommandAndItsButtonStartsUnset)
{
    const RCPtr<PetCommand> command = new PetCommand();
    EXPECT_EQ(command->GetHudButton(), -1);
    GuiCommandHistory* history = GuiCommandHistory::Instance();
    // The history is shared, so its own earlier length is the measure.
    const size_t before = history->GetCommands().size();
    EXPECT_FALSE(command->Do());
    history->Do(RCPtr<GuiCommand>(command.GetPtr()));
    EXPECT_EQ(history->GetCommands().size(), before);
    command->SetHudButton(2);
    EXPECT_EQ(command->GetHudButton(), 2);
}

} // namespace
