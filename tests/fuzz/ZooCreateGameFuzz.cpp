// Whole zoo fuzz target: the input is a zoo's level text, read from memory and built as the
// current level, every worker adding its objects (rooms, pets, items, tasks) against the built
// data folder and the shipped characters and fonts, then the collision maps; as a saved or a downloaded
// zoo is built before play. File names it holds must stay inside the data folder.
// Seeds: *.tovu2 zoo.lvl
#include "FuzzLinkedData.h"

#include "core/FileImplMem.h"
#include "game/GameHooks.h"
#include "render/CharacterManager.h"
#include "runtime/Engine.h"
#include "world/LevelFactory.h"
#include "world/LevelServer.h"
#include "zoo/BoxMap.h"
#include "zoo/PetCounters.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    TovuFuzz::LinkSceneData((*argv)[0]);
    Tovu::RegisterGameTypes();
    if (!Tovu::CharacterManager::Instance()->Load("charlist.txt") || !Tovu::Engine::Instance()->LoadFonts()) {
        std::fprintf(stderr, "The shipped characters or fonts do not load: build the data first.\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const Tovu::UntrustedNames guard("Refused file name in fuzzed zoo: ");
    Tovu::File file(true, Tovu::File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(std::string(reinterpret_cast<const char*>(data), size));
    if (!file.OpenRead("fuzz zoo", false, true)) {
        return 0;
    }
    Tovu::ResetPetCounters();
    Tovu::LevelServer* server = Tovu::LevelServer::Instance();
    server->ClearCache();
    server->ResetFactory();
    int answer = Tovu::LevelFactory::STEP_MORE;
    // A zoo declaring more workers than it holds ends at its first missing one.
    while (answer == Tovu::LevelFactory::STEP_MORE) {
        answer = server->LoadStep(&file, "fuzz-zoo", 0, false);
    }
    if (answer == Tovu::LevelFactory::STEP_DONE) {
        Tovu::BuildCollisionMaps();
    }
    server->ClearCache();
    Tovu::Engine::Instance()->ClearGameObjects();
    return 0;
}
