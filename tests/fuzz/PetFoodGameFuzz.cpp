// "pet-food" entry fuzz target: the first byte chooses text or binary, the rest is the entry's
// body read from memory. A body that loads (refused or not) must save, and what it saves must
// read back and save again to the same bytes.
// Seeds: level0.tovu2
#include "FuzzDataFolder.h"
#include "FuzzRoundTrip.h"
#include "zoo/items/LevelWorkerAddPetFood.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    TovuFuzz::MakeCrateDataFolder();
    using Worker = Tovu::LevelWorkerAddPetFood;
    TovuFuzz::CheckRoundTrip<Worker>(
        data, size, [](Worker& worker, Tovu::File& file) { return worker.Load(&file); },
        [](Worker& worker, Tovu::File& file) { return worker.Save(&file); });
    return 0;
}
