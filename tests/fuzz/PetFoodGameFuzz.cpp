// "pet-food" entry fuzz target: the first byte chooses text or binary, the rest is the entry's
// body read from memory. A body that loads (refused or not) must save, and what it saves must
// read back and save again to the same bytes.
// Seeds: level0.tovu2
#include "FuzzDataFolder.h"
#include "core/File.h"
#include "core/FileImplMem.h"
#include "zoo/LevelWorkerAddPetFood.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

// The worker's saved bytes; false when it does not load.
bool LoadAndSave(const std::string& bytes, const bool binary, std::string* saved)
{
    Tovu::File file(false, Tovu::File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(bytes);
    if (!file.OpenRead("fuzz.lvl", binary)) {
        return false;
    }
    Tovu::LevelWorkerAddPetFood worker;
    if (!worker.Load(&file)) {
        return false;
    }
    Tovu::File out(false, Tovu::File::IMPL_MEM);
    if (!out.OpenWrite("fuzz.lvl", 0, binary, true, true) || !worker.Save(&out)) {
        std::abort();
    }
    *saved = out.GetMemImpl()->GetBuffer();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    TovuFuzz::MakeCrateDataFolder();
    const bool binary = (data[0] & 1) != 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string saved;
    if (!LoadAndSave(body, binary, &saved)) {
        return 0;
    }
    std::string again;
    if (!LoadAndSave(saved, binary, &again) || again != saved) {
        std::abort();
    }
    return 0;
}
