/*
 * Builds BMP files in memory: a zeroed buffer gets its header fields through the little-endian
 * writers, then its pixels row by row. The one-colour form hands a constant function to the
 * general one.
 */
#include "TestBitmap.h"

namespace TovuTest
{

void PutU16(std::string* bytes, const size_t offset, const unsigned value)
{
    (*bytes)[offset] = static_cast<char>(value & 0xff);
    (*bytes)[offset + 1] = static_cast<char>((value >> 8) & 0xff);
}

void PutU32(std::string* bytes, const size_t offset, const unsigned value)
{
    PutU16(bytes, offset, value & 0xffff);
    PutU16(bytes, offset + 2, value >> 16);
}

std::string MakeBmp(const int width, const int height,
                    const std::function<Rgb(int x, int y)>& pixel)
{
    // Rounds a row up to a multiple of 4 bytes: width 3 needs 9 bytes and takes 12.
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    // The zeros serve as the header fields not set below and as the row padding.
    std::string bytes(54 + stride * size_t(height), '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32(&bytes, 2, static_cast<unsigned>(bytes.size()));
    PutU32(&bytes, 10, 54);
    PutU32(&bytes, 14, 40);
    PutU32(&bytes, 18, static_cast<unsigned>(width));
    PutU32(&bytes, 22, static_cast<unsigned>(height));
    PutU16(&bytes, 26, 1);
    PutU16(&bytes, 28, 24);
    for (int row = 0; row < height; ++row) {
        char* out = bytes.data() + 54 + stride * size_t(row);
        for (int x = 0; x < width; ++x, out += 3) {
            // Row 0 of the file is the bottom one: at height 32 it asks for y 31.
            const Rgb c = pixel(x, height - 1 - row);
            out[0] = static_cast<char>(c.b);
            out[1] = static_cast<char>(c.g);
            out[2] = static_cast<char>(c.r);
        }
    }
    return bytes;
}

std::string MakeBmp(const int width, const int height, const Rgb colour)
{
    return MakeBmp(width, height, [colour](int, int) { return colour; });
}

} // namespace TovuTest
