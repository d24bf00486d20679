#pragma once

#include <string>

namespace Tovu::Os
{

// What the window reports to the program; the shell implements it. Codes are the engine's
// Windows-style virtual-key codes (see Keys.h).
class WindowListener
{
public:
    virtual ~WindowListener() = default;
    // The client area changed size (pixels).
    virtual void OnWindowResize(int width, int height) = 0;
    // The user asked to close the window.
    virtual void OnCloseRequest() = 0;
    // A key went down (repeats arrive as further key-downs) or up.
    virtual void OnKeyDown(int keyCode) = 0;
    virtual void OnKeyUp(int keyCode) = 0;
    // The mouse moved; coordinates are in pixels from the top left of the client area, and
    // below 0 or past its size while a drag held with the button goes beyond the window.
    virtual void OnMouseMove(int x, int y) = 0;
    // The left button changed; left is true while it is held, ctrl/shift are the modifiers, and
    // (x, y) is where the pointer was at that moment, which no move may have reported.
    virtual void OnMouseButton(bool left, bool ctrl, bool shift, int x, int y) = 0;
    // No event waits and the window is not minimised: run one frame.
    virtual void OnIdleFrame() = 0;
};

// The program has one window and one GL context: the window, its context, mode, title and
// close request are this file's own rather than an object's.
//
// Opens the window with an OpenGL compatibility context (RGB 8/8/8 with an alpha of 8 when
// bits is 32 or more, depth 16, stencil 8, double buffer, swap interval 0), centred, titled
// as given. Fullscreen covers the desktop in the mode it has: the game draws a picture of
// width x height, which every swap scales into the screen keeping its shape, and the mouse is
// reported on that picture. Only when that is refused is the player asked whether to go on
// windowed (clearing fullscreen on yes, and setting windowedChosen when given; no ends with
// "Program Will Now Close."). Every failure shows its message box and returns false; so does
// a video driver without a screen ("offscreen", "dummy") unless SDL_VIDEODRIVER names it. The
// listener hears one close request per window.
bool CreateGLWindow(const std::string& title, int width, int height, int bits, bool& fullscreen,
                    bool* windowedChosen = nullptr);

// Undoes CreateGLWindow.
void KillGLWindow();

bool IsGLWindowOpen();
// The size of the game's picture in pixels: the window's drawing area as the window has it, or
// the size asked for while fullscreen (0 x 0 without a window).
void GetGLWindowSize(int* width, int* height);
void ShowGLWindow();
void SwapGLWindow();

// The window's large icon: a BMP in memory (32-bit with alpha, or 24-bit). False, with SDL's
// reason on stderr, when there is no window or the bytes are not a picture SDL can read.
bool SetWindowIcon(const std::string& bmpBytes);

// One pass of the message loop: handles every waiting event, or, when none waits, runs a frame
// if the window is active; a minimised window waits for the next event instead (up to
// waitMilliseconds). Returns true when a frame ran.
bool RunMessageLoopPass(WindowListener& listener, int waitMilliseconds = 100);

// False while the window is minimised.
bool IsWindowActive();

// The clipboard's text; false when it holds none.
bool GetClipboardText(std::string& text);

} // namespace Tovu::Os
