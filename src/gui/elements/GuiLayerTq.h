#pragma once

#include "gui/elements/GuiLayer.h"
#include "render/textures/TexturedQuad.h"

namespace Tovu
{

// A button layer that stretches a textured quad over the rectangle.
class GuiLayerTq : public GuiLayer
{
public:
    explicit GuiLayerTq(const TexturedQuad& quad) : m_quad(quad) {}

    void Draw(float top, float left, float bottom, float right) override;

private:
    TexturedQuad m_quad;
};

} // namespace Tovu
