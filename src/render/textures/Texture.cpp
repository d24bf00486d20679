/*
 * Reads a BMP into memory, reworks its pixels and hands them to the renderer. Load fills the pixel
 * buffer together with width, height, depth and row stride, and the editing methods rely on those
 * agreeing. Edits have to come between Load and Upload, because Upload frees the buffer and they
 * then find nothing to change. Making the picture 32 bits comes before the alpha is filled in, and
 * bleeding colour into the transparent part comes after that.
 */
#include "render/textures/Texture.h"

#include "core/files/File.h"
#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"
#include "render/gl/TovuGL.h"

#include <cstdint>
#include <iostream>
#include <utility>
#include <vector>

namespace Tovu
{

namespace
{

constexpr int FILE_HEADER_SIZE = 14;
constexpr int INFO_HEADER_SIZE = 40;
// With both sides capped here the largest 24-bit image takes 12288 * 4096 = 50331648 bytes, which
// fits the int passed to GetBinary.
constexpr int MAX_SIDE = 4096;

std::uint32_t ReadU32(const unsigned char* p)
{
    // Built byte by byte, so the result depends neither on the machine's byte order nor on the
    // alignment of p.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t ReadU16(const unsigned char* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

// 0 counts as a power of two here, as it always has for this engine's textures.
bool IsTextureSide(const std::int32_t side)
{
    // A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64. The
    // sign test comes first, so side - 1 cannot overflow.
    return side >= 0 && side <= MAX_SIDE && (side & (side - 1)) == 0;
}

int RowStride(const int width, const int bitsPerPixel)
{
    // Rounds up to a multiple of 4: two 24-bit pixels take 6 bytes, and (6 + 3) / 4 * 4 gives 8.
    return (width * (bitsPerPixel / 8) + 3) / 4 * 4;
}

// Reads a 24-bit uncompressed BMP into pixels (rows as in the file); reports and returns false
// on any fault of the file.
bool ReadBmp(const std::string& name, std::vector<unsigned char>* pixels, int* width, int* height)
{
    File file(false, File::IMPL_DATA);
    if (!file.OpenRead(name, {.binary = true})) {
        ReportError("Couldn't open .BMP file: " + name);
        return false;
    }
    const std::int64_t fileSize = file.GetSize();
    unsigned char header[FILE_HEADER_SIZE + INFO_HEADER_SIZE];
    if (file.GetBinary(FILE_HEADER_SIZE, header) != FILE_HEADER_SIZE) {
        ReportError("Couldn't load .BMP file header: " + name);
        return false;
    }
    if (header[0] != 'B' || header[1] != 'M') {
        ReportError("Apparently not a .BMP file: " + name);
        return false;
    }
    // Larger info headers and palettes are skipped: only the first 40 bytes are read.
    const std::int64_t dataOffset = ReadU32(header + 10);
    // The offset is checked before the second read, which continues where the first stopped and
    // fills the rest of the same buffer.
    if (dataOffset < FILE_HEADER_SIZE + INFO_HEADER_SIZE || dataOffset > fileSize ||
        file.GetBinary(INFO_HEADER_SIZE, header + FILE_HEADER_SIZE) != INFO_HEADER_SIZE) {
        ReportError("Couldn't read .BMP file header: " + name);
        return false;
    }
    // Both headers now lie back to back in the buffer, so these offsets count from the start of
    // the file.
    const std::int32_t w = static_cast<std::int32_t>(ReadU32(header + 18));
    const std::int32_t h = static_cast<std::int32_t>(ReadU32(header + 22));
    const int bitsPerPixel = ReadU16(header + 28);
    const std::uint32_t compression = ReadU32(header + 30);
    if (bitsPerPixel != 24) {
        std::cout << "Bad bits per pixel!\n";
        ReportError(".BMP file is not 24-bit: " + name);
        return false;
    }
    // Rows stored top row first are a valid form this engine does not read; saying so spares
    // a search for the wrong size.
    if (h < 0) {
        ReportError(name + ": Bitmap is stored top-down (negative height); save it bottom-up.");
        return false;
    }
    if (!IsTextureSide(w) || !IsTextureSide(h)) {
        ReportError(name + ": Bitmap is not power of two size.");
        return false;
    }
    // Worked out in 64 bits and compared with the real file size before the buffer is allocated,
    // so a header that promises more data than the file holds is refused here.
    const std::int64_t size = std::int64_t(RowStride(w, 24)) * h;
    if (compression != 0 || dataOffset + size > fileSize) {
        ReportError("Couldn't read .BMP data: " + name);
        return false;
    }
    pixels->assign(static_cast<size_t>(size), 0);
    // The pixel data may start beyond the 54 bytes read so far, so reading on from the current
    // position could pick up header or palette bytes.
    file.Seek(static_cast<int>(dataOffset));
    if (size > 0 && file.GetBinary(static_cast<int>(size), pixels->data()) != size) {
        pixels->clear();
        ReportError("Couldn't read .BMP data: " + name);
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

} // namespace

Texture::~Texture()
{
    // Without an upload m_id names no texture of this object, so there is nothing to destroy.
    if (m_uploaded) {
        TovuGL::DestroyTexture(&m_id);
    }
}

void Texture::Free()
{
    // Clears the loaded image only. The renderer's copy, m_id, m_uploaded and the file names are
    // left as they are.
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_width = 0;
    m_height = 0;
    m_bitsPerPixel = 0;
    m_rowStride = 0;
    m_valid = false;
}

bool Texture::Load(const std::string& fileName)
{
    // Done before any check, so a failed load leaves an empty, invalid texture and not the
    // previous picture.
    Free();
    m_fileName = fileName;
    if (fileName.size() <= 4) {
        return false;
    }
    const std::string extension = ToLower(GetFileExt(fileName));
    if (extension != "bmp") {
        ReportError("Bad Texture file extension: " + fileName + ": extension is: " + extension);
        return false;
    }
    if (!ReadBmp(fileName, &m_pixels, &m_width, &m_height)) {
        return false;
    }
    m_bitsPerPixel = 24;
    m_rowStride = RowStride(m_width, m_bitsPerPixel);
    m_valid = true;
    return true;
}

void Texture::Upload(const bool flag)
{
    if (m_pixels.empty() || m_uploaded) {
        return;
    }
    m_uploaded = true;
    TovuGL::CreateTexture(&m_id, {.flag = flag, .alpha = m_bitsPerPixel == 32}, m_width, m_height, m_pixels.data());
    // Only the pixels go; width, height, depth and stride still answer after the upload.
    m_pixels.clear();
    m_pixels.shrink_to_fit();
}

void Texture::Bind() const
{
    TovuGL::UseTexture(m_id);
}

void Texture::SwapRedBlue()
{
    // This is 0 before a load, which the test below turns into a plain return.
    const int bytes = m_bitsPerPixel / 8;
    if (m_pixels.empty() || bytes < 3) {
        return;
    }
    for (int row = 0; row < m_height; ++row) {
        // Each row is found through the stride, since 24-bit rows may end in padding that must not
        // be taken for pixels.
        unsigned char* p = m_pixels.data() + size_t(row) * m_rowStride;
        for (int x = 0; x < m_width; ++x, p += bytes) {
            std::swap(p[0], p[2]);
        }
    }
}

void Texture::MakeRgba(const unsigned char alpha)
{
    if (m_bitsPerPixel == 32) {
        SetAlpha(alpha);
        return;
    }
    if (m_bitsPerPixel != 24) {
        return;
    }
    // Four-byte pixels fill a row to a multiple of 4 on their own, so the new rows have no padding
    // and out can run on from one to the next.
    std::vector<unsigned char> rgba(size_t(m_width) * m_height * 4);
    unsigned char* out = rgba.data();
    for (int row = 0; row < m_height && !m_pixels.empty(); ++row) {
        const unsigned char* in = m_pixels.data() + size_t(row) * m_rowStride;
        for (int x = 0; x < m_width; ++x, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = alpha;
        }
    }
    // Pixels, depth and stride change together; the other methods would misplace rows if one
    // lagged behind.
    m_pixels.swap(rgba);
    m_bitsPerPixel = 32;
    m_rowStride = RowStride(m_width, 32);
}

void Texture::SetAlpha(const unsigned char alpha)
{
    if (m_bitsPerPixel != 32) {
        return;
    }
    // Can step over the whole buffer without regard to rows because 32-bit rows have no padding.
    for (size_t i = 3; i < m_pixels.size(); i += 4) {
        m_pixels[i] = alpha;
    }
}

bool Texture::AlphaFrom(const Texture& other)
{
    if (!SameSize(other)) {
        ReportError("Bad texture: alpha file is wrong size: " + other.GetFileName());
        return false;
    }
    // Counts as success although nothing is copied, so a caller that wants the alpha must call
    // MakeRgba first. Two pictures of size 0 also end here.
    if (m_bitsPerPixel != 32 || other.m_bitsPerPixel < 24 || m_pixels.empty() ||
        other.m_pixels.empty()) {
        return true;
    }
    const int otherBytes = other.m_bitsPerPixel / 8;
    for (int row = 0; row < m_height; ++row) {
        unsigned char* out = m_pixels.data() + size_t(row) * m_rowStride;
        const unsigned char* in = other.m_pixels.data() + size_t(row) * other.m_rowStride;
        for (int x = 0; x < m_width; ++x, out += 4, in += otherBytes) {
            // Bytes 30, 60 and 90 give 180 / 3 = 60. The order of the colours does not matter, so
            // the other picture needs no red and blue swap.
            out[3] = static_cast<unsigned char>((in[0] + in[1] + in[2]) / 3);
        }
    }
    return true;
}

void Texture::BleedIntoTransparent()
{
    if (m_bitsPerPixel != 32 || m_pixels.empty() || m_width <= 0 || m_height <= 0) {
        return;
    }
    const auto at = [this](const int x, const int y) { return m_pixels.data() + size_t(y) * m_rowStride + size_t(x) * 4; };
    // Rings outwards from the pixels that show: each ring's pixels take the mean of their
    // neighbours in the rings before.
    std::vector<char> filled(size_t(m_width) * m_height, 0);
    // In filled, 0 means not reached, 1 means the colour is final and 2 means queued in the ring
    // being coloured. The first ring is every pixel with some alpha.
    std::vector<int> ring;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (at(x, y)[3] != 0) {
                filled[size_t(y) * m_width + x] = 1;
                ring.push_back(y * m_width + x);
            }
        }
    }
    static const int STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // Ends when a ring finds no new neighbours. A wholly transparent picture has no first ring and
    // keeps its colours.
    while (!ring.empty()) {
        std::vector<int> next;
        for (const int i : ring) {
            for (const auto& step : STEPS) {
                const int x = i % m_width + step[0];
                const int y = i / m_width + step[1];
                if (x >= 0 && x < m_width && y >= 0 && y < m_height && !filled[size_t(y) * m_width + x]) {
                    // Marked at once, so a pixel that touches several of the ring is queued only
                    // once.
                    filled[size_t(y) * m_width + x] = 2;
                    next.push_back(y * m_width + x);
                }
            }
        }
        for (const int i : next) {
            const int x = i % m_width;
            const int y = i / m_width;
            int sum[3] = {0, 0, 0};
            int n = 0;
            for (const auto& step : STEPS) {
                const int nx = x + step[0];
                const int ny = y + step[1];
                // Only finished pixels count. Neighbours in the same ring are still 2, which keeps
                // the result independent of the order in which the ring is worked through.
                if (nx >= 0 && nx < m_width && ny >= 0 && ny < m_height && filled[size_t(ny) * m_width + nx] == 1) {
                    const unsigned char* p = at(nx, ny);
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    ++n;
                }
            }
            unsigned char* p = at(x, y);
            // A gap one pixel wide between values 200 and 100 becomes 300 / 2 = 150. The alpha
            // byte is left at 0, so the pixel stays transparent.
            for (int c = 0; c < 3 && n > 0; ++c) {
                p[c] = static_cast<unsigned char>(sum[c] / n);
            }
        }
        // Raised to 1 only after the whole ring is coloured, ready to serve as a source for the
        // next one.
        for (const int i : next) {
            filled[size_t(i)] = 1;
        }
        ring.swap(next);
    }
}

bool Texture::SameSize(const Texture& other) const
{
    // Depth is left out on purpose of use: AlphaFrom compares a 32-bit picture with a 24-bit one.
    return m_width == other.m_width && m_height == other.m_height;
}

} // namespace Tovu
