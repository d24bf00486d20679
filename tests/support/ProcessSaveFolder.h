#pragma once

#include "support/TempDir.h"

#include <cstdlib>

namespace TovuTest
{

// A save folder of the test program's own, made and named in TOVU_SAVE_DIR on the first call:
// the game finds its save folder once a process, so the first call must come before anything
// asks for it. The tests of the program share it, each emptying it as it needs.
inline const TempDir& ProcessSaveFolder()
{
    static const TempDir dir;
    static const bool set = setenv("TOVU_SAVE_DIR", (dir.Path().string() + "/").c_str(), 1) == 0;
    (void)set;
    return dir;
}

} // namespace TovuTest
