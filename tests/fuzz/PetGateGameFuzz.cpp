// "pet-gate" body fuzz target: the first byte chooses text or binary, the rest is the gate's
// body read from memory, over a gate solid with its door and the crate, which has none. A body
// that loads (refused or not) must save, and what it saves must read back and save again to the
// same bytes.
// Seeds: level0.tovu2
#include "FuzzDataFolder.h"
#include "FuzzRoundTrip.h"
#include "zoo/items/PetGate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    TovuFuzz::MakeCrateDataFolder();
    using Tovu::PetGate;
    TovuFuzz::CheckRoundTrip<PetGate>(
        data, size, [](PetGate& gate, Tovu::File& file) { return gate.Load(file); },
        [](PetGate& gate, Tovu::File& file) { return gate.Save(file); });
    return 0;
}
