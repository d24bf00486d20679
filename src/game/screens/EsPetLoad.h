#pragma once

#include "gui/screens/FileCheckState.h"
#include "render/textures/TexturedQuad.h"

namespace Tovu
{

// "pet-load": the screen of the start-up loading. Each frame one loading step, the bar, the
// game's picture "vnx1.bmp" and the localised line 14; when all is loaded, the title.
class EsPetLoad : public FileCheckState
{
public:
    // The loading step, the bar, the picture (textured on the first draw) and the line.
    void Draw() override;
    // The profile screens learn where to go ("pet-start", back to "pet-title"), then straight
    // to "pet-title".
    void OnLoaded() override;

    const TexturedQuad& GetPicture() const { return m_picture; }

private:
    TexturedQuad m_picture;
    bool m_pictureTextured = false;
};

} // namespace Tovu
