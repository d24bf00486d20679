// "pet-house" entry fuzz target: the first byte chooses text or binary, the rest is the body
// of one storey read from memory. A body that loads must save, and what it saves must read back
// and save again to the same bytes.
// Seeds: level0.tovu2
#include "FuzzRoundTrip.h"
#include "zoo/items/LevelWorkerAddPetHouse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using Worker = Tovu::LevelWorkerAddPetHouse;
    TovuFuzz::CheckRoundTrip<Worker>(
        data, size, [](Worker& worker, Tovu::File& file) { return worker.Load(&file); },
        [](Worker& worker, Tovu::File& file) { return worker.Save(&file); });
    return 0;
}
