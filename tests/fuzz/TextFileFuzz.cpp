// Text and binary file reader fuzz target: the input is a data file's bytes, read from memory
// as a versioned text file and as a binary file, value by value as loaders do.
// Seeds: *.txt *.cfg *.lvl *.room *.lite *.comp *.leaf
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/files/Localise.h"
#include "core/files/Tokeniser.h"

#include <cstdint>
#include <string>

namespace
{

void ReadAll(const std::string& bytes, bool binary)
{
    Tovu::File file(true, Tovu::File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(bytes);
    if (!file.OpenRead("fuzz.txt", {.binary = binary})) {
        return;
    }
    const Tovu::Tokeniser tokeniser;
    // The bytes choose the order of the reads; every value read is used.
    for (int step = 0;; ++step) {
        int i = 0;
        float f = 0;
        std::string line;
        std::string token;
        bool read = false;
        switch (step % 4) {
        case 0: read = file.GetInteger(&i); break;
        case 1: read = file.GetFloat(&f); break;
        case 2: read = file.GetLocalisedString(&line); break;
        default:
            read = file.GetDataLine(&line);
            tokeniser.Tokenise(&line, &token);
            break;
        }
        if (!read) {
            return;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadAll(bytes, false);
    ReadAll(bytes, true);
    return 0;
}
