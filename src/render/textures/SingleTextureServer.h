#pragma once

#include <map>
#include <memory>
#include <string>

namespace Tovu
{

class File;
class Texture;

// Every texture loaded so far, under the pair of file names, so that all users of one pair
// share one texture. Textures live until the server goes at program exit.
class SingleTextureServer
{
public:
    static SingleTextureServer* Instance();

    // The texture of the BMP with red and blue swapped into RGB order, and with the alpha
    // BMP's grey level as alpha when alphaName is not empty. Null (nothing cached, the
    // failure reported) when either file fails. The caller uploads it.
    Texture* GetTexture(const std::string& name, const std::string& alphaName);
    // Reads a texture reference: the file name line; from version 3 on an alpha flag; when the
    // flag is not 0 the alpha file name line. Missing lines are reported through the File.
    Texture* GetTextureFromFile(File* file);

private:
    std::map<std::string, std::unique_ptr<Texture>> m_textures;
};

// Engine load step: loads and uploads the texture named by the settings "block_shadow" and
// "block_shadow_alpha"; false when it fails.
bool LoadBlockShadowTexture();

} // namespace Tovu
