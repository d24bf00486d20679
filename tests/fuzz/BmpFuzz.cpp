// BMP texture fuzz target: the input is a picture file, loaded as a texture and as the alpha of
// a texture of the same size, as a screen's picture with its alpha picture is; whatever loads is
// converted as the texture server converts it.
// Seeds: *.bmp
#include "FuzzLinkedData.h"

#include "render/textures/Texture.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    TovuFuzz::LinkedDataFolder((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    TovuFuzz::WriteFuzzFile("fuzz.bmp", std::string(reinterpret_cast<const char*>(data), size));
    Tovu::Texture picture;
    if (!picture.Load("fuzz.bmp")) {
        return 0;
    }
    const std::size_t stride = static_cast<std::size_t>(picture.GetRowStride());
    if (picture.GetPixels().size() < stride * static_cast<std::size_t>(picture.GetHeight())) {
        std::abort();
    }
    Tovu::Texture alpha;
    if (!alpha.Load("fuzz.bmp") || !picture.SameSize(alpha)) {
        std::abort();
    }
    picture.SwapRedBlue();
    if (!picture.AlphaFrom(alpha)) {
        std::abort();
    }
    picture.SetAlpha(0x80);
    return 0;
}
