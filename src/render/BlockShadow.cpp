/*
 * Gets the texture that two config values name from the texture server and uploads it; false when
 * the server gives none.
 */
#include "render/SingleTextureServer.h"
#include "render/Texture.h"
#include "runtime/Engine.h"

namespace Tovu
{

bool LoadBlockShadowTexture()
{
    Engine* engine = Engine::Instance();
    Texture* texture = SingleTextureServer::Instance()->GetTexture(
        engine->GetConfigValue("block_shadow"), engine->GetConfigValue("block_shadow_alpha"));
    if (!texture) {
        return false;
    }
    texture->Upload(false);
    return true;
}

} // namespace Tovu
