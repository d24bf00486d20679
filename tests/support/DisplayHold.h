#pragma once

namespace TovuTest
{

// Holds a connection to the X display while it lives. An X server resets when its last client
// leaves and refuses new clients until it is done, so a test that closes its only window and
// opens the next one at once may find no display: with a hold, the server stays up. A server
// still resetting after an earlier program is waited for, up to two seconds. Without a display
// it holds nothing.
class DisplayHold
{
public:
    DisplayHold();
    ~DisplayHold();
    DisplayHold(const DisplayHold&) = delete;
    DisplayHold& operator=(const DisplayHold&) = delete;

private:
    void* m_display;
};

} // namespace TovuTest
