// Thumbnail fuzz target: the input is an uploaded picture. One the upload check passes is made
// into a thumbnail, which must be a PNG within the thumbnail's sides, of the size it says.
// Seeds: tests/fixtures/pictures/*
#include "server/Thumbnail.h"
#include "server/UploadChecks.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string png(reinterpret_cast<const char*>(data), size);
    if (!Tovu::IsPictureTheGameWrites(png)) {
        return 0;
    }
    Tovu::Thumbnail thumbnail;
    int width = 0;
    int height = 0;
    if (!Tovu::MakeThumbnail(png, &thumbnail) || !Tovu::ReadPngSize(thumbnail.png, &width, &height) ||
        width != thumbnail.width || height != thumbnail.height || width < 1 || height < 1 ||
        width > Tovu::kThumbnailWidth || height > Tovu::kThumbnailHeight) {
        std::abort();
    }
    return 0;
}
