#pragma once

#include "scene/shadows/BasicShadow.h"

namespace Tovu
{

class Texture;

// A basic shadow drawn with a texture of its own (the owner's, not owned); without one it
// draws nothing.
class DecalShadow : public BasicShadow
{
public:
    // The one its owner gave it.
    Texture* GetTexture() const override { return m_texture; }

    void SetTexture(Texture* texture) { m_texture = texture; }

private:
    Texture* m_texture = nullptr;
};

} // namespace Tovu
