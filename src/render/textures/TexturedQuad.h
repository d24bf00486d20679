#pragma once

#include <string>

namespace Tovu
{

class File;
class Texture;

// A textured rectangle on the flat screen, placed in screen cells: an edge at row r lies at
// the top of text row r - 1's band, so a quad from row y to row y + 1 covers a text printed at
// row y. Copied by value; the texture belongs to the texture server.
class TexturedQuad
{
public:
    // Reads a quad reference: texture file name line; alpha flag (0 or 1); when 1, the alpha
    // file name line. Failures are reported through the File.
    bool Load(File* file);
    // Gets the texture from the server and uploads it; true when there is one.
    bool SetTexture(const std::string& fileName, const std::string& alphaFileName);
    // The part of the texture shown, in texture units (0, 0, 1, 1 the whole).
    void SetTextureArea(float top, float left, float bottom, float right);
    // False (nothing drawn) without a texture.
    bool Draw(float top, float left, float bottom, float right) const;
    Texture* GetTexture() const { return m_texture; }

private:
    Texture* m_texture = nullptr;
    float m_areaTop = 0.0f;
    float m_areaLeft = 0.0f;
    float m_areaBottom = 1.0f;
    float m_areaRight = 1.0f;
};

} // namespace Tovu
