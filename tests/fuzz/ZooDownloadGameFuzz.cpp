// Downloaded zoo fuzz target: the input is the level text a server sends for a zoo, read
// through the check that stands before anything of the program is replaced. It must answer
// without a fault and never open a file outside the data folder.
// Seeds: *.tovu2
#include "core/File.h"
#include "game/ZooDownload.h"
#include "runtime/GameHooks.h"
#include "scene/SingleCompositeFactory.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool registered = [] {
        // An empty folder as the data root: the zoo's names find nothing to open there.
        char pattern[] = "/tmp/tovu-fuzz-XXXXXX";
        const char* folder = mkdtemp(pattern);
        Tovu::File::SetRoot(folder ? folder : "/nonexistent", "/");
        Tovu::RegisterSceneComponentTypes();
        Tovu::RegisterGameTypes();
        return true;
    }();
    (void)registered;
    Tovu::CheckDownloadedZoo(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
