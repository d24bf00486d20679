#pragma once

// The round trip of the fuzz targets that read one level-file body: the first byte chooses
// text or binary, the rest is the body. A body that loads (refused or not) must save, and what
// it saves must read back and save again to the same bytes.
#include "core/files/File.h"
#include "core/files/FileImplMem.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace TovuFuzz
{

// load (Reader&, File&) and save (Reader&, File&) answer whether the fresh reader read or
// wrote the body.
template <class Reader, class Load, class Save>
void CheckRoundTrip(const std::uint8_t* data, const size_t size, Load load, Save save)
{
    if (size == 0) {
        return;
    }
    const bool binary = (data[0] & 1) != 0;
    // What the body saves; false when it does not load.
    const auto loadAndSave = [&](const std::string& bytes, std::string* saved) {
        Tovu::File file(false, Tovu::File::IMPL_MEM);
        file.GetMemImpl()->SetBuffer(bytes);
        if (!file.OpenRead("fuzz.lvl", {.binary = binary})) {
            return false;
        }
        Reader reader;
        if (!load(reader, file)) {
            return false;
        }
        Tovu::File out(false, Tovu::File::IMPL_MEM);
        if (!out.OpenWrite("fuzz.lvl", 0, {.binary = binary}) || !save(reader, out)) {
            std::abort();
        }
        *saved = out.GetMemImpl()->GetBuffer();
        return true;
    };
    std::string saved;
    if (!loadAndSave(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), &saved)) {
        return;
    }
    std::string again;
    if (!loadAndSave(saved, &again) || again != saved) {
        std::abort();
    }
}

} // namespace TovuFuzz
