#pragma once

#include "scene/BasicShadow.h"

namespace Tovu
{

class Texture;

// A basic shadow drawn with a texture of its own (the owner's, not owned); without one it
// draws nothing.
class DecalShadow : public BasicShadow
{
public:
    bool BindTexture() override;

    void SetTexture(Texture* texture) { m_texture = texture; }
    Texture* GetTexture() const { return m_texture; }

private:
    Texture* m_texture = nullptr;
};

} // namespace Tovu
