/*
 * Fetches the texture pair named by two settings through the shared server and uploads it,
 * reporting failure to its caller when the server returns null.
 */
#include "render/gl/RenderContext.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"

namespace Tovu
{

bool LoadBlockShadowTexture()
{
    RenderContext* context = RenderContext::Get();
    Texture* texture = SingleTextureServer::Instance()->GetTexture(
        context->GetConfigValue("block_shadow"), context->GetConfigValue("block_shadow_alpha"));
    if (!texture) {
        return false;
    }
    // Does nothing when another user of the same pair has already uploaded it.
    texture->Upload(false);
    return true;
}

} // namespace Tovu
