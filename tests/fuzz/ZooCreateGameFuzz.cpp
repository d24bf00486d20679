// Whole zoo fuzz target: the input is a zoo's level text, read from memory and built as the
// current level, every worker adding its objects (rooms, pets, items, tasks) against the built
// data folder and the shipped characters and fonts, then the collision maps; as a saved or a downloaded
// zoo is built before play. File names it holds must stay inside the data folder.
// Seeds: *.tovu2 zoo.lvl
#include "FuzzZoo.h"

#include "zoo/items/BoxMap.h"

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    TovuFuzz::StartZooFuzzing((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const Tovu::UntrustedNames guard("Refused file name in fuzzed zoo: ");
    if (TovuFuzz::BuildFuzzedZoo(data, size) == Tovu::LevelFactory::STEP_DONE) {
        Tovu::BuildCollisionMaps();
    }
    Tovu::LevelServer::Instance()->ClearCache();
    Tovu::Engine::Instance()->ClearGameObjects();
    return 0;
}
