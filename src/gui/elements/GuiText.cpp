/*
 * Shows a bare caption as an element of its own, handing the drawing and the first part of loading
 * to its caption member.
 */
#include "gui/elements/GuiText.h"

#include "gui/elements/GuiFileForm.h"

namespace Tovu
{

GuiText::GuiText()
{
    SetSize(0.0f, 1.0f);
}

void GuiText::Draw()
{
    m_caption.Draw(*this);
}

bool GuiText::Load(File* file)
{
    float x = 0.0f;
    float y = 0.0f;
    if (!m_caption.Load(file, "Expected text.") ||
        !ExpectFloat(file, &x, "Expected button xpos") ||
        !ExpectFloat(file, &y, "Expected button ypos")) {
        return false;
    }
    // The file gives x before y, while SetPos takes top before left.
    SetPos(y, x);
    return true;
}

void GuiText::OnMouseButton(bool /*down*/, MouseModifiers /*modifiers*/)
{
}

} // namespace Tovu
