/*
 * Hands the button's rectangle on to the textured quad unchanged.
 */
#include "gui/elements/GuiLayerTq.h"

namespace Tovu
{

void GuiLayerTq::Draw(const float top, const float left, const float bottom, const float right)
{
    m_quad.Draw(top, left, bottom, right);
}

} // namespace Tovu
