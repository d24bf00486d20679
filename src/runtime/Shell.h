#pragma once

#include "runtime/FrameTimer.h"

#include <memory>
#include <string>

namespace Tovu
{

// The program: starts every service in order, opens the window, runs the frame loop until the
// player quits and closes down. Returns the process exit status: 0 after a normal end, 255
// when the archive or the localised strings can't be opened, 1 when the window can't be
// created, the fonts can't be loaded or another game holds the save folder. The frame loop's
// flags (window ready, loop running, Ctrl held, quit asked), its timer and the joystick are
// this file's: there is one window and one loop a process.
// The "server" setting start-up puts in when the player's settings name none.
extern const char* const kDefaultServerBase;

int RunGame();

// The start-up before the window: the registrations (SetStartUpRegistration), the player settings ("gs.cfg"), the
// built-in and the file settings ("game.cfg" under "./data/"), the data archive, the localised
// strings and the frame step. 0, or the exit status of RunGame when it fails.
int StartServices();

// What StartServices runs first: the program's registrations of its states and types, which
// the program's wiring chooses (null: none, as the program starts with).
void SetStartUpRegistration(void (*registration)());

// One frame: joystick, draw, wait out the fixed step, update, swap.
void RenderFrame();

// Keyboard mapping of the window's key events onto the Engine.
void OnKeyDown(int keyCode);
void OnKeyUp(int keyCode);

// Hands the clipboard's text to the Engine as a paste event; false when there is none.
bool PasteFromClipboard();

// Called on the main thread after each frame of RunGame's loop (null for none), so that a test
// that runs the whole program can watch it frame by frame and end it with RequestQuit.
void SetAfterFrameHook(void (*hook)());

// The clock the frame loop paces itself by (null: the steady clock, as the program starts with).
// A test that runs the whole program puts in one that does not sleep: the same frames and game
// time, at the speed the machine runs them.
void SetFrameClock(std::unique_ptr<FrameClock> clock);

// The window's close: the current state hears it, the music is silenced, the loop ends.
void RequestQuit();
bool IsQuitRequested();

// Engine::OnResize once the window exists.
void OnWindowResize(int width, int height);

// Engine::InitGL, then the viewport.
void InitRendererView(int width, int height);

// The window size of start-up: the fullscreen pair ("fs_game_x", "fs_game_y") or the window
// pair ("game_x", "game_y"), each at least 64.
void GetStartWindowSize(bool fullscreen, int* width, int* height);

// Reads kWindowIconFile from the data and makes it the window's icon; false, after a console
// error line, when it can't be read or set (the program goes on without it).
bool SetWindowIconFromData();

// The frame loop: frames and window events until a quit request made while it runs.
void RunMessageLoop();

// The online server base used when the player settings name none.
extern const char* const kDefaultServerBase;
// The data file of the window's icon: the critter of the desktop entry's icon.
extern const char* const kWindowIconFile;

} // namespace Tovu
