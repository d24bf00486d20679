// Progress file fuzz target: the input is a player's progress file, read from memory into a
// record; whatever it answers, the record it leaves saves to memory and reads back to a record
// that saves the same bytes.
// Seeds: tests/fixtures/full-progress.txt
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "zoo/record/PetPlayerInfo.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

std::string Save(Tovu::PetPlayerInfo* record)
{
    Tovu::File out(true, Tovu::File::IMPL_MEM);
    if (!out.OpenWrite("fuzz-prog.txt", Tovu::PetPlayerInfo::PROGRESS_FILE_VERSION, {.useRoot = false}) ||
        !record->Save(&out) || !out.Close()) {
        std::abort();
    }
    return out.GetMemImpl()->GetBuffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    Tovu::File in(true, Tovu::File::IMPL_MEM);
    in.GetMemImpl()->SetBuffer(std::string(reinterpret_cast<const char*>(data), size));
    Tovu::PetPlayerInfo record(0, "fuzz");
    if (in.OpenRead("fuzz-prog.txt", {.useRoot = false})) {
        record.Load(&in);
    }
    const std::string saved = Save(&record);

    Tovu::File again(true, Tovu::File::IMPL_MEM);
    again.GetMemImpl()->SetBuffer(saved);
    Tovu::PetPlayerInfo reloaded(0, "fuzz");
    if (!again.OpenRead("fuzz-prog.txt", {.useRoot = false}) || !reloaded.Load(&again) || Save(&reloaded) != saved) {
        std::abort();
    }
    return 0;
}
