// Settings file fuzz target: the input is a settings file ("game.cfg", the player's "gs.cfg"),
// read by the engine's strict load and by the lenient load of the player's settings. What the
// lenient load keeps must save and read back whole, to the same keys, and to the same values
// but for one that begins with a colon (which a line "key :value" reads as a separator).
// Seeds: *.cfg
#include "FuzzLinkedData.h"

#include "core/files/ConfigFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    TovuFuzz::LinkedDataFolder((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    TovuFuzz::WriteFuzzFile("fuzz.cfg", std::string(reinterpret_cast<const char*>(data), size));
    Tovu::ConfigFile strict;
    strict.Load("fuzz.cfg");
    Tovu::ConfigFile lenient;
    if (lenient.LoadLenient("fuzz.cfg") < 0 || !lenient.Save("fuzz-saved.cfg")) {
        std::abort();
    }
    Tovu::ConfigFile again;
    if (again.LoadLenient("fuzz-saved.cfg") != 0 || again.GetValues().size() != lenient.GetValues().size()) {
        std::abort();
    }
    for (const auto& [key, value] : lenient.GetValues()) {
        const auto found = again.GetValues().find(key);
        if (found == again.GetValues().end() || (found->second != value && (value.empty() || value.front() != ':'))) {
            std::abort();
        }
    }
    return 0;
}
