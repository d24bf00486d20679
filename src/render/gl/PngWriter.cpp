/*
 * Saves RGB pixels as a PNG file through libpng. SavePng checks its input, writes a temporary file
 * and renames it to the final name once the data is flushed, synced and closed. In between,
 * WriteImage takes one WritePngInfo record through init, a call for each row, finish and cleanup,
 * in that order. An error inside libpng jumps back into the step that was running, which frees the
 * structures and returns a code.
 */
#include "render/gl/PngWriter.h"

#include "core/base/ReportError.h"
#include "core/files/SaveDir.h"

#include <png.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace Tovu
{

// The step functions below call setjmp; their frames hold no object with a destructor, and
// the libpng structures they clean up after a jump are not changed after the setjmp.

namespace
{

// Must not return to libpng, hence the jump. It lands at the latest setjmp, so each step sets its
// own: a jump into a function that has already returned is undefined.
void ErrorHandler(png_structp png, png_const_charp message)
{
    std::fprintf(stderr, "writepng libpng error: %s\n", message);
    std::fflush(stderr);
    png_longjmp(png, 1);
}

void DestroyStructures(WritePngInfo* info)
{
    png_structp png = static_cast<png_structp>(info->pngPtr);
    png_infop pngInfo = static_cast<png_infop>(info->infoPtr);
    png_destroy_write_struct(&png, &pngInfo);
    // Null pointers mark the record as finished: later steps then return early and
    // writepng_cleanup does not free twice.
    info->pngPtr = nullptr;
    info->infoPtr = nullptr;
}

// The PNG colour type of a PNM image type, -1 for an unknown one.
int ColourType(const int pnmType)
{
    switch (pnmType) {
    case 5:
        return PNG_COLOR_TYPE_GRAY;
    case 6:
        return PNG_COLOR_TYPE_RGB;
    case 8:
        return PNG_COLOR_TYPE_RGB_ALPHA;
    default:
        return -1;
    }
}

// Everything after setjmp reads the record only, so no local can be clobbered by the jump.
int WriteHeader(WritePngInfo* info)
{
    if (setjmp(png_jmpbuf(static_cast<png_structp>(info->pngPtr)))) {
        DestroyStructures(info);
        return WRITEPNG_LIBPNG_ERROR;
    }
    png_structp png = static_cast<png_structp>(info->pngPtr);
    png_infop pngInfo = static_cast<png_infop>(info->infoPtr);
    png_init_io(png, info->outfile);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, pngInfo, info->width, info->height, info->sampleDepth,
                 ColourType(info->pnmType), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A gamma of 0 or less leaves the gAMA chunk out. The chunk has to be set before
    // png_write_info, which writes it.
    if (info->gamma > 0.0) {
        png_set_gAMA(png, pngInfo, info->gamma);
    }
    png_write_info(png, pngInfo);
    png_set_packing(png);
    return WRITEPNG_OK;
}

bool Failed(const char* step, const int code)
{
    ReportError(std::string("Failed to save png at ") + step);
    std::cout << "r: " << code << "\n";
    return false;
}

} // namespace

int writepng_init(WritePngInfo* info)
{
    // Checked before libpng allocates, so a bad type leaves nothing to free.
    const int colourType = ColourType(info->pnmType);
    if (colourType < 0) {
        return WRITEPNG_BAD_TYPE;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, info, ErrorHandler, nullptr);
    if (!png) {
        return WRITEPNG_NO_MEMORY;
    }
    png_infop pngInfo = png_create_info_struct(png);
    if (!pngInfo) {
        // The record does not hold this pointer yet, so writepng_cleanup could not free it.
        png_destroy_write_struct(&png, nullptr);
        return WRITEPNG_NO_MEMORY;
    }
    info->pngPtr = png;
    info->infoPtr = pngInfo;
    return WriteHeader(info);
}

int writepng_encode_row(WritePngInfo* info)
{
    if (!info->pngPtr) {
        return WRITEPNG_NO_MEMORY;
    }
    if (setjmp(png_jmpbuf(static_cast<png_structp>(info->pngPtr)))) {
        DestroyStructures(info);
        return WRITEPNG_LIBPNG_ERROR;
    }
    png_write_row(static_cast<png_structp>(info->pngPtr), info->image);
    return WRITEPNG_OK;
}

int writepng_encode_finish(WritePngInfo* info)
{
    if (!info->pngPtr) {
        return WRITEPNG_NO_MEMORY;
    }
    if (setjmp(png_jmpbuf(static_cast<png_structp>(info->pngPtr)))) {
        DestroyStructures(info);
        return WRITEPNG_LIBPNG_ERROR;
    }
    png_write_end(static_cast<png_structp>(info->pngPtr), nullptr);
    return WRITEPNG_OK;
}

void writepng_cleanup(WritePngInfo* info)
{
    if (info->pngPtr && info->infoPtr) {
        DestroyStructures(info);
    }
}

namespace
{

// Runs the three steps over an open file; reports the step that failed.
bool WriteImage(WritePngInfo* info, const unsigned char* rgb)
{
    int code = writepng_init(info);
    if (code != WRITEPNG_OK) {
        return Failed("writepng_init", code);
    }
    // Three bytes a pixel without padding between rows, widened before the multiplication so that
    // it is not done in int. With width 100 and height 3, the rows are read at offsets 600, 300
    // and 0.
    const size_t rowBytes = size_t(info->width) * 3;
    // The last row in memory is the top of the picture.
    for (int row = info->height - 1; row >= 0; --row) {
        info->image = rgb + rowBytes * size_t(row);
        code = writepng_encode_row(info);
        if (code != WRITEPNG_OK) {
            writepng_cleanup(info);
            return Failed("writepng_encode_row", code);
        }
    }
    code = writepng_encode_finish(info);
    // Runs before the code is looked at, so the structures are freed on success too; after a
    // failed finish it finds nothing left to do.
    writepng_cleanup(info);
    if (code != WRITEPNG_OK) {
        return Failed("writepng_encode_finish", code);
    }
    return true;
}

} // namespace

bool SavePng(const int width, const int height, const unsigned char* rgb, const char* fileName)
{
    // A null name becomes an empty one, which the next check refuses.
    const std::string name = fileName ? fileName : "";
    if (name.empty() || width <= 0 || height <= 0 || !rgb) {
        ReportError("Failed to save png: no picture or no file name: " + name);
        return false;
    }
    // An existing picture under the final name stays whole until the rename, whatever fails before
    // it.
    const std::string temporary = name + ".tmp";
    const int fd = OpenRegularFile(temporary, OpenFor::REPLACE);
    FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!file) {
        if (fd >= 0) {
            // Without a FILE the descriptor still belongs to this function; once fdopen succeeds,
            // fclose closes both.
            close(fd);
        }
        ReportError("Failed to save png, couldn't open file: " + name);
        return false;
    }
    WritePngInfo info;
    info.width = width;
    info.height = height;
    info.outfile = file;
    const bool written = WriteImage(&info, rgb);
    // The order matters: fflush hands the buffered bytes to the system, and only then can fsync
    // put them on disk.
    const bool synced = written && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    // Kept out of the chain above so that the file is closed after a failure as well.
    const bool closed = std::fclose(file) == 0;
    // Failures inside WriteImage are already reported there, so this branch covers only those of
    // flushing, closing and renaming.
    if (written && (!synced || !closed || std::rename(temporary.c_str(), name.c_str()) != 0)) {
        ReportError("Failed to save png, couldn't write file: " + name);
        std::remove(temporary.c_str());
        return false;
    }
    if (!written) {
        std::remove(temporary.c_str());
    }
    return written;
}

} // namespace Tovu
