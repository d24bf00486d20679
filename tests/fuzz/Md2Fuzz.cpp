// libFuzzer target for the MD2 reader: any bytes must load or be refused without reading outside
// the file, allocating by an unchecked count or overflowing; a mesh that loads must answer its
// queries and draw any pair of frames. Run with -close_fd_mask=1 to hide the refusals' lines.
// Seeds: *.md2
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "render/models/Md2Model.h"
#include "runtime/DefaultSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The mesh scale and floor are settings.
    Tovu::RegisterDefaultSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size)
{
    Tovu::File file(false, Tovu::File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(std::string(reinterpret_cast<const char*>(data), size));
    if (!file.OpenRead("fuzz.md2", {.binary = true})) {
        return 0;
    }
    Tovu::Md2Model model;
    if (!model.Read(&file, "fuzz.md2")) {
        return 0;
    }
    for (int i = -1; i <= model.GetAnimationCount(); ++i) {
        model.SetRepeating(i, !model.IsRepeating(i));
        model.SetFreezing(i, model.IsFreezing(i));
        const int start = model.GetAnimStartFrame(i);
        model.Draw(start, start + model.GetAnimFrameCount(i), 0.5f);
        model.GetAnimationIndex(model.GetAnimationName(i));
    }
    model.Draw(-1, model.GetFrameCount(), 1.0f);
    return 0;
}
