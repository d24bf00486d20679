/*
 * Runs a command first and records it only afterwards, if it reports success.
 */
#include "gui/elements/GuiCommandHistory.h"

#include "core/base/Singleton.h"
#include "gui/elements/GuiCommand.h"

namespace Tovu
{

GuiCommandHistory* GuiCommandHistory::Instance()
{
    return Singleton<GuiCommandHistory>::Instance();
}

void GuiCommandHistory::Do(const RCPtr<GuiCommand>& command)
{
    if (!command || !command->Do()) {
        return;
    }
    // Reached after the command has run, so commands it ran through the history itself stand ahead
    // of it.
    m_commands.resize(static_cast<size_t>(m_position));
    m_commands.push_back(command);
    m_position = static_cast<int>(m_commands.size());
}

} // namespace Tovu
