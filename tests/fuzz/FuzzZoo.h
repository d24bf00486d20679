#pragma once

// What the zoo targets share: the game's types and the shipped characters and fonts over the
// linked data folder, and a fuzzed zoo's level text built as the current level, as a saved or a
// downloaded zoo is built before play.
#include "FuzzLinkedData.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "game/play/GameTypes.h"
#include "render/models/CharacterManager.h"
#include "runtime/Engine.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"
#include "zoo/items/PetCounters.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace TovuFuzz
{

// From LLVMFuzzerInitialize; aborts when the data was not built.
inline void StartZooFuzzing(const char* argv0)
{
    LinkSceneData(argv0);
    Tovu::RegisterGameTypes();
    if (!Tovu::CharacterManager::Instance()->Load("charlist.txt") || !Tovu::Engine::Instance()->LoadFonts()) {
        std::fprintf(stderr, "The shipped characters or fonts do not load: build the data first.\n");
        std::abort();
    }
}

// The input built as the current level: LevelFactory's last answer, STEP_DONE for a whole zoo.
// A zoo declaring more workers than it holds ends at its first missing one.
inline int BuildFuzzedZoo(const std::uint8_t* data, const size_t size)
{
    Tovu::File file(true, Tovu::File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(std::string(reinterpret_cast<const char*>(data), size));
    if (!file.OpenRead("fuzz zoo")) {
        return Tovu::LevelFactory::STEP_FAILED;
    }
    Tovu::ResetPetCounters();
    Tovu::LevelServer* server = Tovu::LevelServer::Instance();
    server->ClearCache();
    server->ResetFactory();
    int answer = Tovu::LevelFactory::STEP_MORE;
    while (answer == Tovu::LevelFactory::STEP_MORE) {
        answer = server->LoadStep(&file, "fuzz-zoo", 0, false);
    }
    return answer;
}

} // namespace TovuFuzz
