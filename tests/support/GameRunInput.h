#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace TovuTest
{

// What whole-program tests do between frames of RunGame: the player's keys and mouse as SDL
// events, the name of the current state, and the current frame drawn again for its pixels.

// A key press or release.
void PressKey(SDL_Keycode code, bool down);
// The window's mouse over the screen cell (column, row).
void MoveMouseTo(float column, float row);
// The window's mouse over the window pixel (column, row counted from the bottom, as in pictures).
void MoveMouseToPixel(int column, int row);
// The left mouse button pressed or released.
void PressLeftButton(bool down);
// The mouse onto the cell (column, row), then its left button pressed or released there. The
// move goes with each press and release: another program's window passing over the game moves
// the mouse to where the X server's pointer is, between frames.
void ClickCell(float column, float row, bool down);
// The name the current state is registered under, or "" when it has none.
std::string CurrentStateName();
// The current frame drawn again as it was, before any swap (TovuGL::GetScreenshot's layout).
std::vector<unsigned char> DrawnAgain();

} // namespace TovuTest
