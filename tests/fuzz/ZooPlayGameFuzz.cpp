// Zoo play fuzz target: the input is a zoo's level text, built as the current level as a saved
// or a downloaded zoo is, and when it holds player 0's avatar, the game started on it and its
// first frames played (the world updated, the collision turns taken over the objects' ids),
// where what a zoo's numbers mean first comes to be used.
// Seeds: *.tovu2 zoo.lvl
#include "FuzzLinkedData.h"

#include "core/FileImplMem.h"
#include "game/EsPetMain.h"
#include "game/GameHooks.h"
#include "render/CharacterManager.h"
#include "runtime/Engine.h"
#include "world/LevelFactory.h"
#include "world/LevelServer.h"
#include "zoo/BoxMap.h"
#include "zoo/PetAccessors.h"
#include "zoo/PetCounters.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

constexpr int kFrames = 8;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    TovuFuzz::LinkSceneData((*argv)[0]);
    Tovu::RegisterGameTypes();
    if (!Tovu::CharacterManager::Instance()->Load("charlist.txt") || !Tovu::Engine::Instance()->LoadFonts()) {
        std::fprintf(stderr, "The shipped characters or fonts do not load: build the data first.\n");
        std::abort();
    }
    // The play state alone: a new game resets it and nothing else.
    Tovu::Engine::Instance()->AddState("pet-main", new Tovu::EsPetMain);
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
    while (answer == Tovu::LevelFactory::STEP_MORE) {
        answer = server->LoadStep(&file, "fuzz-zoo", 0, false);
    }
    Tovu::Engine* engine = Tovu::Engine::Instance();
    if (answer == Tovu::LevelFactory::STEP_DONE && Tovu::GetPlayerObject(0)) {
        Tovu::BuildCollisionMaps();
        engine->ResetGame(false);
        const Tovu::RCPtr<Tovu::EngineState> play = engine->GetState("pet-main");
        for (int frame = 0; frame < kFrames; ++frame) {
            play->Update();
        }
    }
    server->ClearCache();
    engine->ClearGameObjects();
    return 0;
}
