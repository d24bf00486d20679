#pragma once

#include "support/TempDir.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace TovuTest
{

// What whole-program tests do: run the game as a new player starts it and, between its frames,
// send the player's keys and mouse as SDL events, ask the name of the current state and draw
// the current frame again for its pixels.
//
// From the first mouse event a test sends, the game sees the test's mouse only: the X server's
// pointer events are dropped. Other programs' windows opening and closing over the game send
// it the shared pointer's place, between frames; a button event carries the place of the test's
// mouse, where the press is tested.

// What the game answered and wrote while it ran.
struct GameRunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// RunGame with the save folder (made the game's) holding only settings that ask for a window
// and the player's lines of settings given (each ending in a line break), and afterFrame called
// after each frame; its frames unpaced (UnpacedFrames) unless in real time.
GameRunResult RunNewGame(const TempDir& save, void (*afterFrame)(), const std::string& settings = "",
                         bool realTime = false);

// Called after each frame with the current state's name, the new player's way from the title
// into the zoo: the start button, Play once the menu's items have slid in, and the new player's
// name "bob" with Enter, which starts a game. Each screen's frames count from its first.
void WalkIntoTheZoo(const std::string& state);
// What a test of play does after each frame: the new player's way into the zoo, then its own
// step on each frame of play; the program is asked to quit once *frames, counted here, reaches
// mostFrames, whatever the test waits for.
void StepIntoPlay(int* frames, void (*playFrame)(), int mostFrames);
// A key press or release.
void PressKey(SDL_Keycode code, bool down);
// A key pressed and released.
void TypeKey(SDL_Keycode code);
// The window's mouse over the screen cell (column, row).
void MoveMouseTo(float column, float row);
// The window's mouse over the window pixel (column, row counted from the bottom, as in pictures).
void MoveMouseToPixel(int column, int row);
// The left mouse button pressed or released.
void PressLeftButton(bool down);
// The mouse onto the cell (column, row), then its left button pressed or released there.
void ClickCell(float column, float row, bool down);
// A press and a release at the cell (column, row) before the next frame, with no move: as a
// touch screen or a remote desktop clicks.
void ClickAtOnce(float column, float row);
// The name the current state is registered under, or "" when it has none.
std::string CurrentStateName();
// The current frame drawn again as it was, before any swap (TovuGL::GetScreenshot's layout).
std::vector<unsigned char> DrawnAgain();

} // namespace TovuTest
