#include "render/textures/TextureSequence.h"

#include "core/base/ReportError.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"
#include "render/gl/TovuGL.h"

#include <cstdint>
#include <limits>

namespace Tovu
{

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
    m_texture->Upload(false);
    m_across = across;
    m_down = down;
    m_cellCount = across * down;
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    return true;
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

void TextureSequence::Draw(const int cell, const float size) const
{
    if (m_across <= 0 || m_down <= 0) {
        return;
    }
    const float fu = 1.0f / m_across;
    const float u0 = (cell % m_across) * fu;
    const float fv = 1.0f / m_down;
    const float vt = 1.0f - fv * (cell / m_across);
    const float w = size * m_cellWidth;
    const float h = size * m_cellHeight;
    const TovuGL::Quad quad{{
        TovuGL::Vertex(0.0f, 0.0f, 0.0f, u0, vt - fv, 0.0f, 1.0f, 0.0f),
        TovuGL::Vertex(w, 0.0f, 0.0f, u0 + fu, vt - fv, 0.0f, 1.0f, 0.0f),
        TovuGL::Vertex(w, h, 0.0f, u0 + fu, vt, 0.0f, 1.0f, 0.0f),
        TovuGL::Vertex(0.0f, h, 0.0f, u0, vt, 0.0f, 1.0f, 0.0f),
    }};
    TovuGL::SetTextureMode(TovuGL::TEXTURE_REGULAR);
    TovuGL::DrawQuad(quad);
}

} // namespace Tovu
