#include "support/DisplayHold.h"

#include <X11/Xlib.h>

namespace TovuTest
{

DisplayHold::DisplayHold() : m_display(XOpenDisplay(nullptr)) {}

DisplayHold::~DisplayHold()
{
    if (m_display) {
        XCloseDisplay(static_cast<Display*>(m_display));
    }
}

} // namespace TovuTest
