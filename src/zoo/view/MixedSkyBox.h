#pragma once

#include "core/base/RCPtr.h"
#include "render/textures/Texture.h"

#include <vector>

namespace Tovu
{

class LeafData;
class SolidComponent;

// The day box and the night box as one draw while the sky turns. Drawing the night box over the
// day box at an alpha of one minus the day's share shades every pixel of the view twice; one box
// of the same triangles, textured with the two pictures mixed by that share, gives the same
// colours (filtering and the colour's modulation are linear) and shades each pixel once.
class MixedSkyBox
{
public:
    MixedSkyBox() = default;
    // Destroys the mixed texture.
    ~MixedSkyBox();
    MixedSkyBox(const MixedSkyBox&) = delete;
    MixedSkyBox& operator=(const MixedSkyBox&) = delete;

    // False, and nothing kept, unless the boxes can be drawn as one: each a single visible leaf
    // (directly or as a composite's only child) with the regular texture method, both of the
    // same triangles and texture coordinates, their pictures 24-bit and of one size.
    bool Load(const RCPtr<SolidComponent>& dayBox, const RCPtr<SolidComponent>& nightBox);
    bool IsLoaded() const { return m_leaf != nullptr; }

    // The box with dayShare of the day's picture and the rest of the night's (0 to 1), under the
    // renderer's current colour and flags. The texture is mixed again only when the share
    // moves, which the clock does once a minute.
    void Draw(float dayShare);

private:
    void Mix(float dayShare);

    const LeafData* m_leaf = nullptr;
    Texture m_day;
    Texture m_night;
    std::vector<unsigned char> m_mixed;
    int m_textureId = 0;
    float m_mixedShare = -1.0f;
};

} // namespace Tovu
