#pragma once

#include "core/base/Shareable.h"
#include "render/gl/TovuGLVertex.h"
#include "render/textures/InkBox.h"

#include <string>
#include <vector>

namespace Tovu
{

class Texture;

// A texture cut into a grid of equal cells, numbered left to right, then top to bottom of the
// image; one cell is drawn as a quad (the glyphs of a font). Only the part of a cell that can show
// is drawn: the box of its texels with alpha, grown by the filter's reach where it is drawn. The
// fragments of the cell's transparent rest would each be shaded to blend in nothing.
class TextureSequence : public Shareable
{
public:
    // Gets the texture from the server, measures each cell's ink and uploads it. False when it
    // fails, when the grid has no cells across or down, or when it has more cells than an int
    // counts. A texture without alpha, or one uploaded before (its pixels are gone), is drawn a
    // whole cell at a time.
    bool Load(const std::string& fileName, const std::string& alphaFileName, int across,
              int down, float cellWidth, float cellHeight);
    // The texture's width in pixels (0 without a texture).
    int GetTextureWidth() const;
    int GetCellCount() const { return m_cellCount; }
    void Bind() const;
    // Texels past its ink that a cell drawn at size with the current transform, projection and
    // viewport can show: a cell's width or more where that is not known.
    int FilterReach(float size) const;
    // One cell at the current transform, lower-left corner at the origin, size * cell size
    // across and up, in texture mode 0: the quad over its ink grown by reach texels (FilterReach
    // at that size), nothing for a cell without ink. Binds nothing: bind once, draw many.
    void Draw(int cell, float size, int reach) const;

private:
    // Edges of a part of a cell, as shares of its width and height from its lower left.
    struct Shares
    {
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 1.0f;
        float top = 1.0f;
    };
    TovuGL::Quad CellQuad(int cell, float size, const Shares& part) const;
    // The cell's texels: the smallest box holding the cell when cells do not fall on texels.
    TexelBox CellTexels(int cell) const;

    Texture* m_texture = nullptr; // belongs to the texture server
    int m_cellCount = 0;
    float m_cellWidth = 0.0f;
    float m_cellHeight = 0.0f;
    int m_across = 0;
    int m_down = 0;
    // By cell, its texels with alpha; empty when whole cells are drawn.
    std::vector<TexelBox> m_ink;
};

} // namespace Tovu
