/*
 * Draws a textured rectangle with its own transform and render state, both put back afterwards,
 * and moves it by speed times frame time. Update only changes the fields that the next Draw reads.
 */
#include "render/textures/Sprite.h"

#include "render/gl/RenderContext.h"
#include "render/textures/Texture.h"
#include "render/gl/TovuGL.h"

namespace Tovu
{

void Sprite::Draw() const
{
    if (!m_texture) {
        return;
    }
    TovuGL::PushMatrix();
    TovuGL::PushAttrib(TovuGL::ALL_FLAGS);
    // A cell is a quarter unit, and rows grow downwards while y grows upwards: cell (12, 1) lands
    // at x = 12 * 0.25 - 3.1 = -0.1, y = 1.8.
    TovuGL::Translate(m_x * 0.25f - 3.1f, 1.8f - (m_y - 1.0f) * 0.25f, -5.0f);
    TovuGL::RotateZ(m_rotation);
    TovuGL::Disable(TovuGL::DEPTH_TEST);
    TovuGL::SetBlendFunc();
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::Disable(TovuGL::LIGHTING);
    m_texture->Bind();
    // Half extents put the quad's centre on the origin, so the rotation turns it about its centre.
    const float hw = m_width * 0.25f * 0.5f;
    const float hh = m_height * 0.25f * 0.5f;
    const TovuGL::Quad quad{{
        TovuGL::Vertex(-hw, -hh, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f),
        TovuGL::Vertex(hw, -hh, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f),
        TovuGL::Vertex(hw, hh, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f),
        TovuGL::Vertex(-hw, hh, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f),
    }};
    TovuGL::SetTextureMode(TovuGL::TEXTURE_REGULAR);
    TovuGL::DrawQuad(quad);
    TovuGL::PopAttrib();
    TovuGL::PopMatrix();
}

void Sprite::Update()
{
    const float dt = RenderContext::Get()->GetDeltaTime();
    m_x += dt * m_velocityX;
    m_y += dt * m_velocityY;
    m_rotation += dt * m_rotationSpeed;
}

} // namespace Tovu
