#pragma once

#include <string>
#include <vector>

namespace Tovu
{

// One picture, loaded from a 24-bit uncompressed BMP (optionally with a second BMP of the
// same size whose grey level becomes the alpha channel) and uploaded to the renderer once.
//
// BMP as read, little-endian: "BM"; file size (ignored); 4 reserved bytes; the pixel data
// offset (32 bits, at least 54 and inside the file); the info header of at least 40 bytes,
// of which width and height (signed 32 bits at 18 and 22; each 0, 1, 2, 4, ... 4096), planes,
// bits per pixel (16 bits at 28, must be 24) and compression (32 bits at 30, must be 0) are
// used; at the pixel data offset the rows, bottom row first, blue-green-red, each padded with
// zero bytes to a multiple of 4. A 0-sized image loads as valid with no pixels.
class Texture
{
public:
    Texture() = default;
    // Destroys the renderer's copy.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Drops any pixels and loads the BMP; reports the failure and returns false.
    bool Load(const std::string& fileName);
    // Once: hands the pixels to the renderer and frees them. Does nothing without pixels.
    void Upload(bool flag);
    void Bind() const;

    void SwapRedBlue();
    // Makes the texture 32 bits with every alpha byte a (a 32-bit one only gets the alpha).
    void MakeRgba(unsigned char alpha);
    void SetAlpha(unsigned char alpha);
    // Alpha of each pixel = mean of blue, green and red of the other's pixel at that place;
    // false (and reported) when the sizes differ.
    bool AlphaFrom(const Texture& other);
    // Each wholly transparent pixel of a 32-bit texture takes the colour of the nearest pixel that
    // shows (the mean of those equally near), so that filtering at a picture's outline blends
    // towards its own colours, never towards what its transparent part happened to hold.
    void BleedIntoTransparent();
    bool IsValid() const { return m_valid; }
    bool SameSize(const Texture& other) const;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    // Bytes of one pixel row as held: width * bytes per pixel up to a multiple of 4.
    int GetRowStride() const { return m_rowStride; }
    const std::vector<unsigned char>& GetPixels() const { return m_pixels; }
    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetAlphaFileName() const { return m_alphaFileName; }
    void SetAlphaFileName(const std::string& name) { m_alphaFileName = name; }
    int GetId() const { return m_id; }
    bool IsUploaded() const { return m_uploaded; }

private:
    void Free();

    std::vector<unsigned char> m_pixels;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    std::string m_fileName;
    std::string m_alphaFileName;
    int m_rowStride = 0;
    int m_id = 0;
    bool m_uploaded = false;
    bool m_valid = false;
};

} // namespace Tovu
