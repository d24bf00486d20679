#pragma once

#include <cstdio>

namespace Tovu
{

// Writes an RGB image to a PNG file (8 bits a channel, no interlacing, no extra chunks).
// rgb holds height rows of width * 3 bytes, bottom row first, rows packed end to end, as
// TovuGL::GetScreenshot gives them; the file holds the picture top row first. The picture is
// written to "<fileName>.tmp", synced and renamed over fileName, so a failed save leaves an
// older picture as it was. False (and reported) when the file cannot be written.
bool SavePng(int width, int height, const unsigned char* rgb, const char* fileName);

// The writer's steps, each returning one of these codes. libpng's errors jump back into the
// step that was running, which then returns WRITEPNG_LIBPNG_ERROR; nothing ends the program.
enum WritePngCode
{
    WRITEPNG_OK = 0,
    WRITEPNG_LIBPNG_ERROR = 2, // the libpng structures are destroyed
    WRITEPNG_NO_MEMORY = 4,    // the libpng structures could not be made
    WRITEPNG_BAD_TYPE = 11,    // image type not 5, 6 or 8
};

// One picture being written.
struct WritePngInfo
{
    double gamma = 0.0; // no gamma chunk unless above 0
    int width = 0;
    int height = 0;
    FILE* outfile = nullptr; // opened and closed by the caller
    void* pngPtr = nullptr;  // libpng's write and info structures while writing
    void* infoPtr = nullptr;
    const unsigned char* image = nullptr; // the row written next
    int pnmType = 6;   // 5 grey, 6 RGB, 8 RGB with alpha
    int sampleDepth = 8;
};

int writepng_init(WritePngInfo* info);
int writepng_encode_row(WritePngInfo* info);
int writepng_encode_finish(WritePngInfo* info);
void writepng_cleanup(WritePngInfo* info);

} // namespace Tovu
