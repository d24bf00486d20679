// Downloaded zoo fuzz target: the input is the level text a server sends for a zoo, read
// through the check that stands before anything of the program is replaced. It must answer
// without a fault and never open a file outside the data folder. Zoos saved with a pet, an item
// and a fruit named with the pencil seed it beside the shipped zoos.
// Seeds: *.tovu2 tests/fixtures/fuzz/zoo/*
#include "FuzzDataFolder.h"

#include "game/play/GameTypes.h"
#include "game/online/ZooDownload.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool registered = [] {
        TovuFuzz::MakeCrateDataFolder();
        Tovu::RegisterGameTypes();
        return true;
    }();
    (void)registered;
    Tovu::CheckDownloadedZoo(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
