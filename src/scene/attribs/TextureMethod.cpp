/*
 * Turns the number read from a leaf file into a new texture method object. Nothing of the method's
 * own body is read at that point, so the caller has to call Load on the result next, with the same
 * file.
 */
#include "scene/attribs/TextureMethod.h"

#include "core/files/File.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"
#include "scene/attribs/TexMethods.h"

namespace Tovu
{

void TextureMethod::Bind() const
{
    if (m_texture) {
        m_texture->Bind();
    }
}

bool TextureMethod::LoadTexture(File* file)
{
    // Stored even when null, so after a failed load Bind does nothing instead of binding an
    // earlier texture.
    m_texture = SingleTextureServer::Instance()->GetTextureFromFile(file);
    return m_texture != nullptr;
}

RCPtr<TextureMethod> CreateTextureMethod(File* file)
{
    int flag = 0;
    if (!file->GetInteger(&flag)) {
        file->ReportError("Expected leaf texture method flag.");
        return nullptr;
    }
    switch (flag) {
    case 1:
        return new TexMethodRegular();
    case 2:
        return new TexMethodAuto();
    case 3:
        return new TexMethodEnv();
    case 4:
        return new TexMethodNull();
    case 5:
        return new TexMethodRegularClamp();
    default:
        file->ReportError("Bad leaf texture method flag.");
        return nullptr;
    }
}

} // namespace Tovu
