#pragma once

namespace Tovu
{

// The function each start-up loading step calls to move the loading screen's bar on.
class ProgressCallback
{
public:
    using Function = void (*)();

    void Set(Function function) { m_function = function; }
    // Without a function set, writes "No callback for progress bar.\n" to the console instead.
    void Call() const;

private:
    Function m_function = nullptr;
};

} // namespace Tovu
