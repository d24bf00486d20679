#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"

namespace Tovu
{

class File;
class Texture;

// How a leaf mesh is textured, chosen by the flag at the head of the leaf file. The texture
// belongs to the SingleTextureServer.
class TextureMethod : public Shareable
{
public:
    ~TextureMethod() override = default;

    // Binds the texture when there is one.
    void Bind() const;

    // Reads the method's body from the leaf file and uploads its texture; false when it fails.
    virtual bool Load(File* file) = 0;
    // Sets the renderer's texture mode for the mesh.
    virtual void Use() const = 0;
    // Whether each vertex of the leaf file carries u, v.
    virtual bool HasTexCoords() const = 0;

    Texture* GetTexture() const { return m_texture; }

protected:
    // Reads a texture reference into m_texture; false (reported by the server) when it fails.
    bool LoadTexture(File* file);

    Texture* m_texture = nullptr;
};

// Reads the texture method flag (1 to 5) and makes the method of that flag; null, reported
// through the file, when the flag is missing or unknown.
RCPtr<TextureMethod> CreateTextureMethod(File* file);

} // namespace Tovu
