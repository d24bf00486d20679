/*
 * Loads pictures on first request and hands out the cached object afterwards, keeping ownership in
 * the map. A request from a file is first read into two names and then takes the same path as a
 * direct one.
 */
#include "render/textures/SingleTextureServer.h"

#include "core/files/File.h"
#include "core/base/Singleton.h"
#include "render/textures/Texture.h"

namespace Tovu
{

SingleTextureServer* SingleTextureServer::Instance()
{
    return Singleton<SingleTextureServer>::Instance();
}

Texture* SingleTextureServer::GetTexture(const std::string& name, const std::string& alphaName)
{
    // The separator keeps pairs such as "a" with "bc" and "ab" with "c" apart.
    const std::string key = name + "@" + alphaName;
    const auto found = m_textures.find(key);
    if (found != m_textures.end()) {
        return found->second.get();
    }
    auto texture = std::make_unique<Texture>();
    if (!texture->Load(name)) {
        return nullptr;
    }
    texture->SwapRedBlue();
    if (!alphaName.empty()) {
        // The alpha channel must exist before AlphaFrom can fill it, and the bleed must come last
        // because it looks for alpha 0.
        texture->MakeRgba(255);
        Texture alpha;
        if (!alpha.Load(alphaName) || !texture->AlphaFrom(alpha)) {
            return nullptr;
        }
        texture->BleedIntoTransparent();
        texture->SetAlphaFileName(alphaName);
    }
    Texture* result = texture.get();
    // Stored only after every step succeeded, so a failed pair is tried again on the next request.
    m_textures[key] = std::move(texture);
    return result;
}

Texture* SingleTextureServer::GetTextureFromFile(File* file)
{
    std::string name;
    if (!file->GetDataLine(&name)) {
        file->ReportError("Expected texture filename.");
        return nullptr;
    }
    std::string alphaName;
    // Older files have no flag to read; their alpha name stays empty and the texture keeps 24
    // bits.
    if (file->GetVersion() >= 3) {
        int alphaFlag = 0;
        if (!file->GetInteger(&alphaFlag)) {
            file->ReportError("Expected alpha layer flag.");
            return nullptr;
        }
        if (alphaFlag != 0 && !file->GetDataLine(&alphaName)) {
            file->ReportError("Expected alpha layer filename.");
            return nullptr;
        }
    }
    return GetTexture(name, alphaName);
}

} // namespace Tovu
