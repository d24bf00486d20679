/*
 * Makes small PNG copies of pictures and reads a PNG's size without decoding it. A thumbnail is
 * made wholly in memory: libpng decodes the picture to packed RGB bytes, a box average shrinks
 * them, and libpng encodes the result. The size reader looks only at the first 24 bytes, so its
 * success says nothing about the pixels that follow.
 */
#include "server/Thumbnail.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Tovu
{

namespace
{

constexpr int kChannels = 3;

// The mean of each box of the source that one pixel of the smaller picture covers.
std::vector<unsigned char> Shrink(const std::vector<unsigned char>& source, const int width, const int height,
                                  const int smallWidth, const int smallHeight)
{
    std::vector<unsigned char> shrunk(static_cast<std::size_t>(smallWidth) * smallHeight * kChannels);
    for (int y = 0; y < smallHeight; ++y) {
        // Each box ends where the next begins, so no source pixel is skipped or counted twice.
        // From 800 to 320 columns, x = 0 covers columns 0 and 1, and x = 1 covers columns 2 to 4.
        // The max keeps a box at least one pixel wide and high, so the count divided by below is
        // never zero.
        const int top = y * height / smallHeight;
        const int bottom = std::max(top + 1, (y + 1) * height / smallHeight);
        for (int x = 0; x < smallWidth; ++x) {
            const int left = x * width / smallWidth;
            const int right = std::max(left + 1, (x + 1) * width / smallWidth);
            unsigned long sums[kChannels] = {};
            for (int sy = top; sy < bottom; ++sy) {
                const unsigned char* row = &source[(static_cast<std::size_t>(sy) * width + left) * kChannels];
                for (int sx = 0; sx < (right - left) * kChannels; ++sx) {
                    sums[sx % kChannels] += row[sx];
                }
            }
            // Adding half the count rounds to the nearest value: a sum of 1000 over 6 pixels gives
            // 167, where plain division gives 166.
            const unsigned long count = static_cast<unsigned long>((bottom - top) * (right - left));
            for (int c = 0; c < kChannels; ++c) {
                shrunk[(static_cast<std::size_t>(y) * smallWidth + x) * kChannels + c] =
                    static_cast<unsigned char>((sums[c] + count / 2) / count);
            }
        }
    }
    return shrunk;
}

} // namespace

bool MakeThumbnail(const std::string& png, Thumbnail* thumbnail)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        return false;
    }
    // Set before the buffer is sized, as PNG_IMAGE_SIZE depends on the format; it must give the
    // kChannels bytes a pixel that Shrink steps by.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        return false;
    }
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    // The scale that fits both sides, never above 1.
    const double scale = std::min({1.0, static_cast<double>(kThumbnailWidth) / width, static_cast<double>(kThumbnailHeight) / height});
    // A 2000 by 100 picture has scale 0.16 and becomes 320 by 16. A 1600 by 2 one has scale 0.2,
    // and its height of 0.4 would round to 0 without the max.
    thumbnail->width = std::max(1, static_cast<int>(width * scale + 0.5));
    thumbnail->height = std::max(1, static_cast<int>(height * scale + 0.5));
    const std::vector<unsigned char> shrunk = Shrink(pixels, width, height, thumbnail->width, thumbnail->height);

    png_image out;
    std::memset(&out, 0, sizeof(out));
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(thumbnail->width);
    out.height = static_cast<png_uint_32>(thumbnail->height);
    out.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first call only measures: the macro takes the address of size itself and fills it in.
    // The second call encodes into the buffer and sets size to the bytes written, to which the
    // string is then cut.
    if (!png_image_write_get_memory_size(out, size, 0, shrunk.data(), 0, nullptr)) {
        return false;
    }
    thumbnail->png.resize(size);
    if (!png_image_write_to_memory(&out, thumbnail->png.data(), &size, 0, shrunk.data(), 0, nullptr)) {
        return false;
    }
    thumbnail->png.resize(size);
    return true;
}

bool ReadPngSize(const std::string& png, int* width, int* height)
{
    // The signature, then the header chunk's length and name, then its width and height.
    constexpr std::size_t kSizeAt = 16;
    // The length is tested first, so the reads after it stay inside the data.
    if (png.size() < kSizeAt + 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(png.data()), 0, 8) != 0 ||
        png.compare(12, 4, "IHDR") != 0) {
        return false;
    }
    // PNG stores numbers with the highest byte first: 0, 0, 3, 32 gives 3 * 256 + 32 = 800. The
    // cast stops bytes above 127 from being read as negative, and the mask keeps the result within
    // a non-negative int.
    const auto word = [&png](const std::size_t at) {
        unsigned long value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = value << 8 | static_cast<unsigned char>(png[at + i]);
        }
        return static_cast<int>(value & 0x7FFFFFFFul);
    };
    *width = word(kSizeAt);
    *height = word(kSizeAt + 4);
    return true;
}

} // namespace Tovu
