/*
 * Binds the shadow's texture, or returns false when none is set.
 */
#include "scene/DecalShadow.h"

#include "render/Texture.h"

namespace Tovu
{

bool DecalShadow::BindTexture()
{
    if (!m_texture) {
        return false;
    }
    m_texture->Bind();
    return true;
}

} // namespace Tovu
