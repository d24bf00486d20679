/*
 * Builds the client message that a window manager sends for a close and posts it to the current GL
 * window through its own X connection.
 */
#include "support/WindowManagerClose.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace TovuTest
{

bool SendWindowManagerClose()
{
    SDL_Window* const window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    // SDL reads this version before it fills in the rest, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    Display* const display = info.info.x11.display;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, info.info.x11.window, False, NoEventMask, &event) != 0;
    // Flushes the request and waits until the server has processed it.
    XSync(display, False);
    return sent;
}

} // namespace TovuTest
