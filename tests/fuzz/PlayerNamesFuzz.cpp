// Player-name list fuzz target: the input is a "playernames.cfg", read from memory as the list
// reads its file; every entry kept must be a valid name.
// Seeds: tests/fixtures/fuzz/playernames.cfg
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "runtime/PlayerNames.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    Tovu::File file(true, Tovu::File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(std::string(reinterpret_cast<const char*>(data), size));
    if (!file.OpenRead("playernames.cfg")) {
        return 0;
    }
    Tovu::PlayerNames* names = Tovu::PlayerNames::Instance();
    names->Read(&file);
    for (int i = 0; i < names->GetNumNames(); ++i) {
        if (!Tovu::IsValidPlayerName(names->GetName(i))) {
            std::abort();
        }
    }
    return 0;
}
