#pragma once

// Loading from the shipped data set as the build writes it, with its archive enabled as the game
// does.

#include "core/files/File.h"
#include "core/files/GlueFile.h"
#include "core/files/GlueFileMem.h"
#include "core/files/StringTable.h"
#include "render/text/FontManager.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"

#include <gtest/gtest.h>

#include <string>

namespace TovuTest
{

// Runs a loader on the shipped data with the archive enabled, as the game does; what it wrote to
// the console comes back in *console.
template <typename Loader>
inline bool LoadShipped(Loader load, std::string* console)
{
    Tovu::File::SetRoot(TOVU_BUILD_DATA_DIR, "/");
    testing::internal::CaptureStdout();
    const bool opened = Tovu::SetGlueFile("data.glue", new Tovu::GlueFileMem);
    const bool loaded = opened && load();
    *console = testing::internal::GetCapturedStdout();
    Tovu::ReleaseGlueFile();
    return loaded;
}

// Adds the shipped strings to the string table as the game's start loads them, from the build's
// data folder; the folder the test reads its own files from stays as it was.
inline bool LoadShippedStrings()
{
    const std::string root = Tovu::File::GetRoot();
    Tovu::File::SetRoot(TOVU_BUILD_DATA_DIR, "/");
    const bool loaded = Tovu::StringTable::Load("english.txt");
    Tovu::File::SetRoot(root, "");
    return loaded;
}

// Loads a shipped level whole, with the archive, as the game's loading steps do, emptying the
// level cache first so that the file is read again.
inline bool LoadShippedLevel(const std::string& name, std::string* console)
{
    Tovu::LevelServer::Instance()->ClearCache();
    // The game loads its fonts at start; the organ's keyboard is written in them.
    if (!LoadShipped([] { return Tovu::FontManager::Instance()->Load(); }, console)) {
        return false;
    }
    return LoadShipped(
        [&name] {
            int answer = Tovu::LevelFactory::STEP_MORE;
            for (int step = 0; step < 1000 && answer == Tovu::LevelFactory::STEP_MORE; ++step) {
                answer = Tovu::LevelServer::Instance()->LoadLevel(name, false, 0, false);
            }
            return answer == Tovu::LevelFactory::STEP_DONE;
        },
        console);
}

} // namespace TovuTest
