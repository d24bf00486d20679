#pragma once

#include "core/base/RCPtr.h"

#include <vector>

namespace Tovu
{

class GuiCommand;

// Runs the commands that clicks hand over and keeps those that report success, in order, with
// the position after the last one run.
class GuiCommandHistory
{
public:
    // Created on first use, destroyed at exit.
    static GuiCommandHistory* Instance();

    // Runs the command (null does nothing). One whose Do answers true is appended, and the
    // commands after the position go first; one answering false is not kept.
    void Do(const RCPtr<GuiCommand>& command);

    const std::vector<RCPtr<GuiCommand>>& GetCommands() const { return m_commands; }
    int GetPosition() const { return m_position; }

private:
    std::vector<RCPtr<GuiCommand>> m_commands;
    int m_position = 0;
};

} // namespace Tovu
