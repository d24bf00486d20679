#include "render/textures/TextureSequence.h"

#include "core/base/ReportError.h"
#include "core/maths/Matrix.h"
#include "render/gl/TextureFootprint.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"
#include "render/gl/TovuGL.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tovu
{

namespace
{

// How far past a texel with alpha a drawn glyph can show some of it: the filter's own texel, and
// for a glyph drawn smaller than its cell, whose mipmaps are read, two pixels' worth of texels
// more. A texel no smaller than a pixel is only ever magnified.
constexpr float FILTER_TEXELS = 1.0f;
constexpr float SPARE_PIXELS = 2.0f;
constexpr float MAGNIFIED = 1.0f;

} // namespace

bool TextureSequence::Load(const std::string& fileName, const std::string& alphaFileName,
                           const int across, const int down, const float cellWidth,
                           const float cellHeight)
{
    // A grid without cells would divide by zero when drawing.
    if (across <= 0 || down <= 0) {
        ReportError("Texture sequence has no cells: " + fileName);
        return false;
    }
    // The cell count is an int: a grid whose product does not fit one would wrap.
    if (std::int64_t(across) * down > std::numeric_limits<int>::max()) {
        ReportError("Texture sequence has too many cells: " + fileName);
        return false;
    }
    m_texture = SingleTextureServer::Instance()->GetTexture(fileName, alphaFileName);
    if (!m_texture) {
        return false;
    }
    m_across = across;
    m_down = down;
    m_cellCount = across * down;
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    m_ink.clear();
    // Cells narrower than a texel are not worth measuring, and would be more boxes than texels.
    if (m_texture->GetBitsPerPixel() == 32 && !m_texture->GetPixels().empty() && across <= m_texture->GetWidth() &&
        down <= m_texture->GetHeight()) {
        m_ink.reserve(size_t(m_cellCount));
        for (int cell = 0; cell < m_cellCount; ++cell) {
            m_ink.push_back(FindInkBox(m_texture->GetPixels(), m_texture->GetRowStride(), CellTexels(cell)));
        }
    }
    m_texture->Upload(false);
    return true;
}

TexelBox TextureSequence::CellTexels(const int cell) const
{
    const std::int64_t width = m_texture->GetWidth();
    const std::int64_t height = m_texture->GetHeight();
    const std::int64_t column = cell % m_across;
    // Cells count from the top of the image, texel rows from its bottom.
    const std::int64_t row = m_down - 1 - cell / m_across;
    return {int(column * width / m_across), int(row * height / m_down),
            int(((column + 1) * width + m_across - 1) / m_across), int(((row + 1) * height + m_down - 1) / m_down)};
}

int TextureSequence::GetTextureWidth() const
{
    return m_texture ? m_texture->GetWidth() : 0;
}

void TextureSequence::Bind() const
{
    if (m_texture) {
        m_texture->Bind();
    }
}

int TextureSequence::FilterReach(const float size) const
{
    if (m_ink.empty()) {
        return 0;
    }
    const int width = m_texture->GetWidth();
    const int height = m_texture->GetHeight();
    // A reach over the whole cell draws it whole: where the footprint is not known.
    const int wholeCell = std::max(width / m_across, height / m_down) + 1;
    Matrix modelview;
    Matrix projection;
    TovuGL::GetMatrix(TovuGL::MODELVIEW, modelview.GetElements());
    TovuGL::GetMatrix(TovuGL::PROJECTION, projection.GetElements());
    const TovuGL::Quad quad = CellQuad(0, size, Shares{});
    const float texels = MostTexelsPerPixel(modelview, projection, TovuGL::GetViewport(), quad.v, 4, width, height);
    if (texels <= MAGNIFIED) {
        return int(FILTER_TEXELS);
    }
    if (!(FILTER_TEXELS + SPARE_PIXELS * texels < float(wholeCell))) {
        return wholeCell;
    }
    return int(std::ceil(FILTER_TEXELS + SPARE_PIXELS * texels));
}

void TextureSequence::Draw(const int cell, const float size, const int reach) const
{
    if (m_across <= 0 || m_down <= 0) {
        return;
    }
    Shares part;
    if (!m_ink.empty()) {
        const TexelBox whole = CellTexels(cell);
        const TexelBox drawn = GrowInside(m_ink[size_t(cell)], reach, whole);
        if (drawn.IsEmpty()) {
            return;
        }
        const float column = float(cell % m_across);
        const float row = float(m_down - 1 - cell / m_across);
        const auto share = [](const float at) { return std::clamp(at, 0.0f, 1.0f); };
        part.left = share(float(drawn.left) * m_across / m_texture->GetWidth() - column);
        part.right = share(float(drawn.right) * m_across / m_texture->GetWidth() - column);
        part.bottom = share(float(drawn.bottom) * m_down / m_texture->GetHeight() - row);
        part.top = share(float(drawn.top) * m_down / m_texture->GetHeight() - row);
    }
    TovuGL::SetTextureMode(TovuGL::TEXTURE_REGULAR);
    TovuGL::DrawQuad(CellQuad(cell, size, part));
}

TovuGL::Quad TextureSequence::CellQuad(const int cell, const float size, const Shares& part) const
{
    const float fu = 1.0f / m_across;
    const float u0 = (cell % m_across) * fu;
    const float fv = 1.0f / m_down;
    const float vb = 1.0f - fv * (cell / m_across) - fv;
    const float w = size * m_cellWidth;
    const float h = size * m_cellHeight;
    const float ul = u0 + fu * part.left;
    const float ur = u0 + fu * part.right;
    const float vl = vb + fv * part.bottom;
    const float vu = vb + fv * part.top;
    return TovuGL::Quad{{
        TovuGL::Vertex(w * part.left, h * part.bottom, 0.0f, ul, vl, 0.0f, 1.0f, 0.0f),
        TovuGL::Vertex(w * part.right, h * part.bottom, 0.0f, ur, vl, 0.0f, 1.0f, 0.0f),
        TovuGL::Vertex(w * part.right, h * part.top, 0.0f, ur, vu, 0.0f, 1.0f, 0.0f),
        TovuGL::Vertex(w * part.left, h * part.top, 0.0f, ul, vu, 0.0f, 1.0f, 0.0f),
    }};
}

} // namespace Tovu
