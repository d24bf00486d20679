#pragma once

#include <functional>
#include <string>

namespace TovuTest
{

struct Rgb
{
    unsigned char r, g, b;
};

// The bytes of a 24-bit uncompressed BMP: 14-byte file header, 40-byte info header, rows
// bottom first in blue-green-red order padded to 4 bytes. pixel(x, y) gives the colour with y
// counted from the top of the picture.
std::string MakeBmp(int width, int height, const std::function<Rgb(int x, int y)>& pixel);
// One colour all over.
std::string MakeBmp(int width, int height, Rgb colour);

// Little-endian field writers, for tests that spoil a header on purpose.
void PutU16(std::string* bytes, size_t offset, unsigned value);
void PutU32(std::string* bytes, size_t offset, unsigned value);

} // namespace TovuTest
