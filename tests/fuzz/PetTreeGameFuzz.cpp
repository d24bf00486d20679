// "pet-tree" body fuzz target: the first byte chooses text or binary, the rest is the tree's
// body read from memory. A body that loads (refused or not) must save, and what it saves must
// read back and save again to the same bytes.
// Seeds: level0.tovu2
#include "FuzzDataFolder.h"
#include "FuzzRoundTrip.h"
#include "zoo/items/PetTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    TovuFuzz::MakeCrateDataFolder();
    using Tovu::PetTree;
    TovuFuzz::CheckRoundTrip<PetTree>(
        data, size, [](PetTree& tree, Tovu::File& file) { return tree.Load(file); },
        [](PetTree& tree, Tovu::File& file) { return tree.Save(file); });
    return 0;
}
