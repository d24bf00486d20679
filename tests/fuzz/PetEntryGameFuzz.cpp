// "add-pet" body fuzz target: the input is the body of one entry with its stats and task-list
// blocks, read from memory. Whatever the read answers, what it kept saves, reads back whole and
// saves to the same text again. The first zoo, whose pets start with such bodies, seeds it, and
// so do pets named with the pencil (one name kept, one refused).
// Seeds: level/level0.tovu2 tests/fixtures/fuzz/pet-entry/*
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "zoo/pets/PetEntry.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

std::string Saved(const Tovu::PetEntry& entry)
{
    Tovu::File out(false, Tovu::File::IMPL_MEM);
    if (!out.OpenWrite("zoo.tovu2") || !entry.Save(&out, false)) {
        std::abort();
    }
    return out.GetMemImpl()->GetBuffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    Tovu::File in(false, Tovu::File::IMPL_MEM);
    in.GetMemImpl()->SetBuffer(std::string(reinterpret_cast<const char*>(data), size));
    if (!in.OpenRead("zoo.tovu2")) {
        return 0;
    }
    Tovu::PetEntry entry;
    entry.Load(&in);
    const std::string first = Saved(entry);
    Tovu::File again(false, Tovu::File::IMPL_MEM);
    again.GetMemImpl()->SetBuffer(first);
    Tovu::PetEntry reread;
    if (!again.OpenRead("zoo.tovu2") || !reread.Load(&again) || Saved(reread) != first) {
        std::abort();
    }
    return 0;
}
