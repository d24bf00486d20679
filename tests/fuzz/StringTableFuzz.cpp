// String table fuzz target: the input is a language file ("english.txt"), loaded into the
// process-wide table; every id it names then localises, as a data file's "$$$<id>" would.
// Seeds: english.txt
#include "FuzzLinkedData.h"

#include "core/files/Localise.h"
#include "core/files/StringTable.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    TovuFuzz::LinkedDataFolder((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TovuFuzz::WriteFuzzFile("fuzz-strings.txt", bytes);
    Tovu::StringTable::Load("fuzz-strings.txt");
    // The ids the input could have named, read as its lines begin.
    std::size_t start = 0;
    for (int line = 0; line < 64 && start < bytes.size(); ++line) {
        const std::size_t end = bytes.find('\n', start);
        const std::string text = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
        Tovu::Localise("$$$" + text);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return 0;
}
