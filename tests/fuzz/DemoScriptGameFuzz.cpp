// Demo-script fuzz target: the input is a script read from memory. Whatever the count says, the
// frames kept are only those the input holds (five fields each), and nothing is set aside for
// the rest.
// Seeds: demo-script*.txt
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "game/play/ControlStyleDemo.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Tovu::File in(true, Tovu::File::IMPL_MEM);
    in.GetMemImpl()->SetBuffer(text);
    if (!in.OpenRead("demo-script0.txt")) {
        return 0;
    }
    Tovu::ControlStyleDemo style;
    style.ReadScript(&in);
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    const size_t frames = style.GetKeyFrames().size();
    if (frames * 5 > lines || style.GetKeyFrames().capacity() > 2 * frames + 1) {
        std::abort();
    }
    return 0;
}
