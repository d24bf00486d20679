#pragma once

// What the play state's benchmarks share: a data folder with the game's types, a zoo loaded
// from it whole, and a new game of the play state on it.
#include "app/Wiring.h"
#include "core/files/File.h"
#include "game/play/EsPetMain.h"
#include "game/screens/GameHooks.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "support/RecordingGL.h"
#include "support/TempDir.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"

#include <string>

namespace TovuTest
{

// The folder is the data root; the recording renderer, the built-in settings and every scene
// and game type are in place.
inline void UseBenchFolder(const TempDir& folder)
{
    Tovu::File::SetRoot(folder.Path().string(), "/");
    RecordingGL::Install();
    Tovu::RegisterDefaultSettings();
    Tovu::RegisterProgramTypes();
    Tovu::ConnectGame();
}

// The level file loaded afresh, every object of an earlier one gone; null when it fails.
inline Tovu::RCPtr<Tovu::Level> LoadBenchLevel(const std::string& name)
{
    Tovu::Engine::Instance()->ClearGameObjects();
    Tovu::LevelServer::Instance()->ResetFactory();
    Tovu::LevelServer::Instance()->ClearCache();
    int answer = Tovu::LevelFactory::STEP_MORE;
    while (answer == Tovu::LevelFactory::STEP_MORE) {
        answer = Tovu::LevelServer::Instance()->LoadLevel(name, false, 0, false);
    }
    return answer == Tovu::LevelFactory::STEP_DONE ? Tovu::LevelServer::Instance()->GetCurrentLevel()
                                                   : Tovu::RCPtr<Tovu::Level>();
}

// A new game of a play state on the current zoo, at a frame time of 1/30 s.
inline Tovu::RCPtr<Tovu::EsPetMain> StartBenchGame()
{
    const Tovu::RCPtr<Tovu::EsPetMain> play = new Tovu::EsPetMain;
    Tovu::Engine::Instance()->SetTime(0.0);
    Tovu::Engine::Instance()->SetTime(1.0 / 30.0);
    play->OnNewGame();
    play->ResetPlayers();
    play->StartLevel();
    return play;
}

} // namespace TovuTest
