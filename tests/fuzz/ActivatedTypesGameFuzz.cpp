// Activated-types fuzz target: the input is the block of the progress file, read from memory;
// whatever it answers, the set it leaves saves and reads back to itself.
// Seeds: tests/fixtures/fuzz/activated-types.txt tests/fixtures/full-progress.txt
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "zoo/record/ActivatedTypes.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    Tovu::File in(false, Tovu::File::IMPL_MEM);
    in.GetMemImpl()->SetBuffer(std::string(reinterpret_cast<const char*>(data), size));
    if (!in.OpenRead("prog.txt")) {
        return 0;
    }
    Tovu::LoadActivatedTypes(&in);
    const std::set<std::string> loaded = Tovu::GetActivatedTypes();
    Tovu::File out(false, Tovu::File::IMPL_MEM);
    if (!out.OpenWrite("prog.txt") || !Tovu::SaveActivatedTypes(&out)) {
        std::abort();
    }
    Tovu::File again(false, Tovu::File::IMPL_MEM);
    again.GetMemImpl()->SetBuffer(out.GetMemImpl()->GetBuffer());
    if (!again.OpenRead("prog.txt") || !Tovu::LoadActivatedTypes(&again) ||
        Tovu::GetActivatedTypes() != loaded) {
        std::abort();
    }
    return 0;
}
