// Zoo play fuzz target: the input is a zoo's level text, built as the current level as a saved
// or a downloaded zoo is, and when it holds player 0's avatar, the game started on it and its
// first frames played (the world updated, the collision turns taken over the objects' ids),
// where what a zoo's numbers mean first comes to be used.
// Seeds: *.tovu2 zoo.lvl
#include "FuzzZoo.h"

#include "game/play/EsPetMain.h"
#include "zoo/items/BoxMap.h"
#include "zoo/record/PetAccessors.h"

namespace
{

constexpr int kFrames = 8;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    TovuFuzz::StartZooFuzzing((*argv)[0]);
    // The play state alone: a new game resets it and nothing else.
    Tovu::Engine::Instance()->AddState("pet-main", new Tovu::EsPetMain);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const Tovu::UntrustedNames guard("Refused file name in fuzzed zoo: ");
    const int answer = TovuFuzz::BuildFuzzedZoo(data, size);
    Tovu::Engine* engine = Tovu::Engine::Instance();
    if (answer == Tovu::LevelFactory::STEP_DONE && Tovu::GetPlayerObject(0)) {
        Tovu::BuildCollisionMaps();
        engine->ResetGame(false);
        const Tovu::RCPtr<Tovu::EngineState> play = engine->GetState("pet-main");
        for (int frame = 0; frame < kFrames; ++frame) {
            play->Update();
        }
    }
    Tovu::LevelServer::Instance()->ClearCache();
    engine->ClearGameObjects();
    return 0;
}
