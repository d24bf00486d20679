#pragma once

#include "core/base/Shareable.h"

#include <string>

namespace Tovu
{

class Texture;

// A texture cut into a grid of equal cells, numbered left to right, then top to bottom of the
// image; one cell is drawn as a quad (the glyphs of a font).
class TextureSequence : public Shareable
{
public:
    // Gets the texture from the server and uploads it. False when it fails, when the grid
    // has no cells across or down, or when it has more cells than an int counts.
    bool Load(const std::string& fileName, const std::string& alphaFileName, int across,
              int down, float cellWidth, float cellHeight);
    // The texture's width in pixels (0 without a texture).
    int GetTextureWidth() const;
    int GetCellCount() const { return m_cellCount; }
    void Bind() const;
    // One cell at the current transform, lower-left corner at the origin, size * cell size
    // across and up, in texture mode 0. Binds nothing: bind once, draw many.
    void Draw(int cell, float size) const;

private:
    Texture* m_texture = nullptr; // belongs to the texture server
    int m_cellCount = 0;
    float m_cellWidth = 0.0f;
    float m_cellHeight = 0.0f;
    int m_across = 0;
    int m_down = 0;
};

} // namespace Tovu
