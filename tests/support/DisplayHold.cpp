/*
 * Opens one X connection and keeps it until destruction. XOpenDisplay returns null while a server
 * resets, so up to 100 tries run 20 ms apart; without DISPLAY none is made.
 */
#include "support/DisplayHold.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace TovuTest
{

DisplayHold::DisplayHold() : m_display(nullptr)
{
    constexpr int TRIES = 100;
    for (int i = 0; i < TRIES && std::getenv("DISPLAY") && !m_display; ++i) {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

DisplayHold::~DisplayHold()
{
    if (m_display) {
        XCloseDisplay(static_cast<Display*>(m_display));
    }
}

} // namespace TovuTest
