#pragma once

namespace TovuTest
{

// Asks the window of the current GL context to close as a desktop's close button does: the
// window manager's WM_DELETE_WINDOW message, sent through the X server. False when there is no
// such window or it is not an X window.
bool SendWindowManagerClose();

} // namespace TovuTest
