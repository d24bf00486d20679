/*
 * Loads the texture methods' bodies and selects the texture mode they draw with. A Load reads the
 * texture first and uploads it last, so a body that fails to read uploads nothing.
 */
#include "scene/attribs/TexMethods.h"

#include "core/files/File.h"
#include "render/textures/Texture.h"
#include "render/gl/TovuGL.h"

namespace Tovu
{

bool TexMethodRegular::Load(File* file)
{
    if (!LoadTexture(file)) {
        return false;
    }
    m_texture->Upload(false);
    return true;
}

void TexMethodRegular::Use() const { TovuGL::SetTextureMode(TovuGL::TEXTURE_REGULAR); }

bool TexMethodAuto::Load(File* file)
{
    if (!LoadTexture(file)) {
        return false;
    }
    // Bodies before version 6 are refused here, before the coefficients are read.
    if (file->GetVersion() < 6) {
        file->ReportError("Old format auto texture.");
        return false;
    }
    // The file holds the four s coefficients, then the four t ones. Those read before a failure
    // stay changed.
    float* const planes[8] = {&m_s[0], &m_s[1], &m_s[2], &m_s[3], &m_t[0], &m_t[1], &m_t[2], &m_t[3]};
    for (float* value : planes) {
        if (!file->GetFloat(value)) {
            file->ReportError("Bad coefficients for texture coord generation.");
            return false;
        }
    }
    m_texture->Upload(true);
    return true;
}

bool TexMethodEnv::Load(File* file)
{
    if (!LoadTexture(file)) {
        return false;
    }
    m_texture->Upload(true);
    return true;
}

void TexMethodEnv::Use() const { TovuGL::SetTextureMode(TovuGL::TEXTURE_SPHERE_MAP); }

} // namespace Tovu
