/*
 * Draws a texture as a flat rectangle in front of the scene, with its position given in text
 * cells. Load ends in SetTexture, which fills the pointer that Draw tests and binds.
 * SetTextureArea changes only the texture coordinates, so it may be called before or after the
 * texture is set.
 */
#include "render/textures/TexturedQuad.h"

#include "core/files/File.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"
#include "render/gl/TovuGL.h"

namespace Tovu
{

bool TexturedQuad::Load(File* file)
{
    std::string name;
    if (!file->GetDataLine(&name)) {
        file->ReportError("Expected texture file name.");
        return false;
    }
    int alphaFlag = 0;
    if (!file->GetInteger(&alphaFlag)) {
        file->ReportError("Expected alpha flag.");
        return false;
    }
    if (alphaFlag != 0 && alphaFlag != 1) {
        file->ReportError("Bad textured quad alpha flag value.");
        return false;
    }
    std::string alphaName;
    if (alphaFlag == 1 && !file->GetDataLine(&alphaName)) {
        file->ReportError("Expected alpha file name.");
        return false;
    }
    return SetTexture(name, alphaName);
}

bool TexturedQuad::SetTexture(const std::string& fileName, const std::string& alphaFileName)
{
    // A failed lookup overwrites the former texture with null, so Draw then draws nothing.
    m_texture = SingleTextureServer::Instance()->GetTexture(fileName, alphaFileName);
    if (m_texture) {
        m_texture->Upload(false);
    }
    return m_texture != nullptr;
}

void TexturedQuad::SetTextureArea(const float top, const float left, const float bottom,
                                  const float right)
{
    m_areaTop = top;
    m_areaLeft = left;
    m_areaBottom = bottom;
    m_areaRight = right;
}

bool TexturedQuad::Draw(const float top, const float left, const float bottom,
                        const float right) const
{
    if (!m_texture) {
        return false;
    }
    TovuGL::PushMatrix();
    // Saved before the state changes below, so that PopAttrib gives the caller its depth test,
    // blending and lighting back.
    TovuGL::PushAttrib(TovuGL::ALL_FLAGS);
    TovuGL::Translate(0.0f, 0.0f, -5.0f);
    TovuGL::Disable(TovuGL::DEPTH_TEST);
    TovuGL::SetBlendFunc();
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::Disable(TovuGL::LIGHTING);
    TovuGL::SetTextureMode(TovuGL::TEXTURE_REGULAR);
    m_texture->Bind();
    // A cell is a quarter unit: column 4 gives x = -2.1, row 1 gives y = 1.8 and row 5 gives y =
    // 0.8.
    const float xl = left * 0.25f - 3.1f;
    const float xr = right * 0.25f - 3.1f;
    const float yt = 1.8f - (top - 1.0f) * 0.25f;
    const float yb = 1.8f - (bottom - 1.0f) * 0.25f;
    // The area counts from the top but v from the bottom, hence 1 - area: the whole texture runs
    // from v 0 at yb to 1 at yt.
    const TovuGL::Quad quad{{
        TovuGL::Vertex(xl, yb, 0.0f, m_areaLeft, 1.0f - m_areaBottom, 0.0f, 1.0f, 0.0f),
        TovuGL::Vertex(xr, yb, 0.0f, m_areaRight, 1.0f - m_areaBottom, 0.0f, 1.0f, 0.0f),
        TovuGL::Vertex(xr, yt, 0.0f, m_areaRight, 1.0f - m_areaTop, 0.0f, 1.0f, 0.0f),
        TovuGL::Vertex(xl, yt, 0.0f, m_areaLeft, 1.0f - m_areaTop, 0.0f, 1.0f, 0.0f),
    }};
    TovuGL::DrawQuad(quad);
    TovuGL::PopAttrib();
    TovuGL::PopMatrix();
    return true;
}

} // namespace Tovu
