#include "platform/Window.h"

#include "platform/FullscreenPicture.h"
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
// What the game draws while fullscreen, scaled into the desktop at each swap.
FullscreenPicture g_picture;
// SDL reports the close of the last window twice, as the window's close and as the quit event;
// the program is told once.
bool g_closeRequested = false;
std::string g_title;

void Fail(const std::string& caption, const std::string& text)
{
    ShowMessage(caption, text, MessageBoxIcon::Warning);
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

// A point of the window as a point of the game's picture, which is the window itself unless
// fullscreen scales the picture into it.
void ToPicture(const int x, const int y, int* const pictureX, int* const pictureY)
{
    if (!g_picture.IsActive()) {
        *pictureX = x;
        *pictureY = y;
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(g_window, &width, &height);
    const PictureBox box = FitPicture(g_picture.GetWidth(), g_picture.GetHeight(), width, height);
    ScreenToPicture(box, g_picture.GetWidth(), g_picture.GetHeight(), x, y, pictureX, pictureY);
}

const char* const kWindowFailure = "Window Creation Error.";

// The window and its context, current, fullscreen on the desktop's own mode or windowed at
// width x height; false, with SDL's reason on stderr and *failure the message box's text, when
// one of them cannot be made.
bool OpenWindow(const std::string& title, const int width, const int height, const bool fullscreen,
                const char** const failure)
{
    // Fullscreen, the window is made as large as the desktop as well: a window manager makes it
    // so on its own, but without one nothing would.
    SDL_Rect place = {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), width,
                      height};
    if (fullscreen && SDL_GetDisplayBounds(0, &place) != 0) {
        *failure = kWindowFailure;
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return false;
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN |
                         (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE);
    g_window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (!g_window) {
        *failure = kWindowFailure;
    } else if (!(g_context = SDL_GL_CreateContext(g_window))) {
        *failure = "Can't Create A GL Rendering Context.";
    } else if (SDL_GL_MakeCurrent(g_window, g_context) != 0) {
        *failure = "Can't Activate The GL Rendering Context.";
    } else {
        return true;
    }
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return false;
}

// Undoes OpenWindow; the video stays open.
void CloseWindow()
{
    if (g_context) {
        g_picture.Destroy();
        SDL_GL_MakeCurrent(g_window, nullptr);
        SDL_GL_DeleteContext(g_context);
        g_context = nullptr;
    }
    if (g_window) {
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
    }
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
    // A fullscreen window given up for a windowed one may still have its news on the way.
    if (!g_window || event.windowID != SDL_GetWindowID(g_window)) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The game's picture keeps its size whatever the desktop gives the fullscreen window.
        if (!g_picture.IsActive()) {
            listener.OnWindowResize(event.data1, event.data2);
        }
        break;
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
    case SDL_MOUSEMOTION: {
        int x = 0;
        int y = 0;
        ToPicture(event.motion.x, event.motion.y, &x, &y);
        // A drag held past the window's left or top edge comes with negative coordinates.
        listener.OnMouseMove(x, y);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT) {
            break;
        }
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Capture keeps the release coming when the mouse leaves the window while held.
        SDL_CaptureMouse(down ? SDL_TRUE : SDL_FALSE);
        const SDL_Keymod mods = SDL_GetModState();
        int x = 0;
        int y = 0;
        ToPicture(event.button.x, event.button.y, &x, &y);
        listener.OnMouseButton(down, (mods & KMOD_CTRL) != 0, (mods & KMOD_SHIFT) != 0, x, y);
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

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, bits >= 32 ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    // The play view tags what it draws, so that a click picks the object drawn under it.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const char* failure = nullptr;
    g_fullscreen = fullscreen && OpenWindow(title, width, height, true, &failure) && g_picture.Create(width, height);
    if (fullscreen && !g_fullscreen) {
        CloseWindow();
        if (!AskYesNo(title,
                      "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use "
                      "Windowed Mode Instead?",
                      MessageBoxIcon::Warning)) {
            KillGLWindow();
            ShowMessage(title, "Program Will Now Close.", MessageBoxIcon::Stop);
            return false;
        }
        fullscreen = false;
        if (windowedChosen) {
            *windowedChosen = true;
        }
    }
    if (!g_fullscreen && !OpenWindow(title, width, height, false, &failure)) {
        KillGLWindow();
        if (failure == kWindowFailure) {
            ShowMessage("ERROR", failure, MessageBoxIcon::Warning);
        } else {
            Fail(title, failure);
        }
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
    g_fullscreen = false;
    CloseWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool IsGLWindowOpen() { return g_window != nullptr; }

void GetGLWindowSize(int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (g_picture.IsActive()) {
        *width = g_picture.GetWidth();
        *height = g_picture.GetHeight();
    } else if (g_window) {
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
        g_picture.Present(g_window);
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
