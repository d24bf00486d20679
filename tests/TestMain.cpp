// The main of every test program: the headless environment the tests expect, unless the caller
// set it already, the game's answers to the engine (the program's own wiring for the tests that
// link the game, stand-ins for the others), then GoogleTest.
#include "support/DisplayHold.h"

#ifdef TOVU_GAME_TEST
#include "app/Wiring.h"
#else
#include "hooks/TestGameHooks.h"
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#ifndef TOVU_TEST_SAVE_DIR
#define TOVU_TEST_SAVE_DIR "test-save"
#endif

// System libraries keep allocations until exit; a leak in our own code still fails the test.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\nleak:libfluidsynth\nleak:libdbus\nleak:libX11\nleak:libxcb\n"
           "leak:libglib\nleak:libopenmpt\nleak:libpulse\nleak:libasound\nleak:libfontconfig\n"
           "leak:libGLX\nleak:libEGL\n";
}

#ifdef TOVU_GL_TEST
// Mesa's driver is unloaded before the leak report, so its leaks can't be suppressed by name:
// programs that create a GL context go without leak detection.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("TOVU_NONINTERACTIVE", "1", 0);
    setenv("TOVU_SAVE_DIR", TOVU_TEST_SAVE_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
#ifdef TOVU_GAME_TEST
    Tovu::WireProgram();
#else
    TovuTest::InstallTestGameHooks();
#endif
#ifdef TOVU_GL_TEST
    // Windows open and close one after another; the display must not reset in between.
    const TovuTest::DisplayHold display;
#endif
    return RUN_ALL_TESTS();
}
