#include "platform/Window.h"

#include "platform/Keys.h"
#include "platform/MessageBox.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace Tovu::Os
{

namespace
{

SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;
bool g_active = true;
bool g_fullscreen = false;
// SDL reports the close of the last window twice, as the window's close and as the quit event;
// the program is told once.
bool g_closeRequested = false;
std::string g_title;

void Fail(const std::string& caption, const std::string& text)
{
    ShowMessage(caption, text, MessageBoxIcon::Warning);
}

// True when the display offers exactly width x height.
bool IsModeSupported(int width, int height, int bits)
{
    SDL_DisplayMode wanted = {};
    wanted.w = width;
    wanted.h = height;
    wanted.format = bits >= 32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
    SDL_DisplayMode closest = {};
    return SDL_GetClosestDisplayMode(0, &wanted, &closest) && closest.w == width &&
           closest.h == height;
}

// True when the driver is one that needs no display but the player did not ask for it in
// SDL_VIDEODRIVER (a comma-separated list of names): SDL falls back to such a driver when no
// display answers, and the program would run on without a window.
bool IsUnaskedScreenlessDriver()
{
    const char* const current = SDL_GetCurrentVideoDriver();
    if (!current || (SDL_strcasecmp(current, "offscreen") != 0 && SDL_strcasecmp(current, "dummy") != 0)) {
        return false;
    }
    const char* const asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const std::string names = asked ? asked : "";
    size_t start = 0;
    while (start <= names.size()) {
        const size_t end = std::min(names.find(',', start), names.size());
        if (SDL_strcasecmp(names.substr(start, end - start).c_str(), current) == 0) {
            return false;
        }
        start = end + 1;
    }
    std::fprintf(stderr, "No display: the video driver \"%s\" has no screen.\n", current);
    return true;
}

void RequestClose(WindowListener& listener)
{
    if (!g_closeRequested) {
        g_closeRequested = true;
        listener.OnCloseRequest();
    }
}

void HandleWindowEvent(const SDL_WindowEvent& event, WindowListener& listener)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: listener.OnWindowResize(event.data1, event.data2); break;
    case SDL_WINDOWEVENT_MINIMIZED: g_active = false; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: g_active = true; break;
    case SDL_WINDOWEVENT_CLOSE: RequestClose(listener); break;
    default: break;
    }
}

void HandleEvent(const SDL_Event& event, WindowListener& listener)
{
    switch (event.type) {
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window, listener); break;
    case SDL_QUIT: RequestClose(listener); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int code = TranslateSdlKey(event.key.keysym.sym);
        if (code == 0) {
            break;
        }
        if (event.type == SDL_KEYDOWN) {
            listener.OnKeyDown(code);
        } else {
            listener.OnKeyUp(code);
        }
        break;
    }
    case SDL_TEXTINPUT:
        for (int i = OtherCharacters(event.text.text); i > 0; --i) {
            listener.OnKeyDown(OTHER_CHARACTER_KEY);
            listener.OnKeyUp(OTHER_CHARACTER_KEY);
        }
        break;
    case SDL_MOUSEMOTION:
        // Windows hands both coordinates over as unsigned 16-bit halves of one word.
        listener.OnMouseMove(event.motion.x & 0xffff, event.motion.y & 0xffff);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT) {
            break;
        }
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Capture keeps the release coming when the mouse leaves the window while held.
        SDL_CaptureMouse(down ? SDL_TRUE : SDL_FALSE);
        const SDL_Keymod mods = SDL_GetModState();
        listener.OnMouseButton(down, (mods & KMOD_CTRL) != 0, (mods & KMOD_SHIFT) != 0, event.button.x & 0xffff,
                               event.button.y & 0xffff);
        break;
    }
    default: break;
    }
}

} // namespace

bool CreateGLWindow(const std::string& title, int width, int height, int bits, bool& fullscreen,
                    bool* const windowedChosen)
{
    g_title = title;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        Fail(title, "Failed To Register The Window Class.");
        return false;
    }
    if (IsUnaskedScreenlessDriver()) {
        KillGLWindow();
        ShowMessage("ERROR", "Window Creation Error.", MessageBoxIcon::Warning);
        return false;
    }
    g_closeRequested = false;
    if (fullscreen && !IsModeSupported(width, height, bits)) {
        if (AskYesNo(title,
                     "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use "
                     "Windowed Mode Instead?",
                     MessageBoxIcon::Warning)) {
            fullscreen = false;
            if (windowedChosen) {
                *windowedChosen = true;
            }
        } else {
            ShowMessage(title, "Program Will Now Close.", MessageBoxIcon::Stop);
            return false;
        }
    }
    g_fullscreen = fullscreen;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, bits >= 32 ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    // The play view tags what it draws, so that a click picks the object drawn under it.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    g_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, flags);
    if (!g_window) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        KillGLWindow();
        ShowMessage("ERROR", "Window Creation Error.", MessageBoxIcon::Warning);
        return false;
    }
    if (g_fullscreen) {
        SDL_DisplayMode mode = {};
        mode.w = width;
        mode.h = height;
        if (SDL_SetWindowDisplayMode(g_window, &mode) != 0 ||
            SDL_SetWindowFullscreen(g_window, SDL_WINDOW_FULLSCREEN) != 0) {
            std::fprintf(stderr, "%s\n", SDL_GetError());
            g_fullscreen = fullscreen = false;
        }
    }
    g_context = SDL_GL_CreateContext(g_window);
    if (!g_context) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        KillGLWindow();
        Fail(title, "Can't Create A GL Rendering Context.");
        return false;
    }
    if (SDL_GL_MakeCurrent(g_window, g_context) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        KillGLWindow();
        Fail(title, "Can't Activate The GL Rendering Context.");
        return false;
    }
    // The frame timer paces the frames, not the display.
    SDL_GL_SetSwapInterval(0);
    SDL_DisableScreenSaver();
    g_active = true;
    return true;
}

void KillGLWindow()
{
    if (g_window && g_fullscreen) {
        SDL_SetWindowFullscreen(g_window, 0);
        SDL_ShowCursor(SDL_ENABLE);
    }
    if (g_context) {
        SDL_GL_MakeCurrent(g_window, nullptr);
        SDL_GL_DeleteContext(g_context);
        g_context = nullptr;
    }
    if (g_window) {
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool IsGLWindowOpen() { return g_window != nullptr; }

void GetGLWindowSize(int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (g_window) {
        SDL_GL_GetDrawableSize(g_window, width, height);
    }
}

void ShowGLWindow()
{
    if (g_window) {
        SDL_ShowWindow(g_window);
        SDL_RaiseWindow(g_window);
    }
}

void SwapGLWindow()
{
    if (g_window) {
        SDL_GL_SwapWindow(g_window);
    }
}

bool SetWindowIcon(const std::string& bmpBytes)
{
    if (!g_window || bmpBytes.empty() || bmpBytes.size() > INT_MAX) {
        std::fprintf(stderr, "No window or no icon bytes.\n");
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bmpBytes.data(), static_cast<int>(bmpBytes.size()));
    SDL_Surface* icon = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
    if (!icon) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(g_window, icon);
    SDL_FreeSurface(icon);
    return true;
}

bool RunMessageLoopPass(WindowListener& listener, int waitMilliseconds)
{
    SDL_Event event;
    bool handled = false;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event, listener);
        handled = true;
    }
    if (handled) {
        return false;
    }
    if (!g_active) {
        if (SDL_WaitEventTimeout(&event, waitMilliseconds)) {
            HandleEvent(event, listener);
        }
        return false;
    }
    listener.OnIdleFrame();
    return true;
}

bool IsWindowActive() { return g_active; }

bool GetClipboardText(std::string& text)
{
    if (!SDL_HasClipboardText()) {
        return false;
    }
    char* clip = SDL_GetClipboardText();
    if (!clip) {
        return false;
    }
    text = clip;
    SDL_free(clip);
    return true;
}

} // namespace Tovu::Os
