#pragma once

// What a benchmark of the game's own frames sets up once: the program's own start-up in the
// build folder (its data beside it), with a save folder of its own, the recording renderer,
// and the characters and fonts the loading screen loads.

#include "app/Wiring.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/RecordingGL.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace TovuTest
{

// True once the engine has started; the same answer on every later call.
inline bool StartShippedEngine()
{
    static TempDir save;
    static const bool ready = [] {
        setenv("TOVU_SAVE_DIR", (save.Path().string() + "/").c_str(), 1);
        std::filesystem::current_path(std::string(TOVU_BUILD_DATA_DIR) + "/..");
        RecordingGL::Install();
        Tovu::Engine* engine = Tovu::Engine::Instance();
        Tovu::WireProgram();
        return Tovu::StartServices() == 0 && engine->LoadCharacters("charlist.txt") && engine->LoadFonts();
    }();
    return ready;
}

} // namespace TovuTest
