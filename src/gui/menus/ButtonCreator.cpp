/*
 * Builds a text button by reading the shared button file again on each call, then putting the
 * creator's settings over the loaded ones.
 */
#include "gui/menus/ButtonCreator.h"

#include "core/files/File.h"
#include "gui/elements/GuiTextButton.h"

namespace Tovu
{

RCPtr<GuiElement> ButtonCreator::Create()
{
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(m_buttonFile)) {
        file.ReportError("Failed to open button file for menu");
        return nullptr;
    }
    const RCPtr<GuiTextButton> button = new GuiTextButton;
    if (!button->Load(&file)) {
        file.ReportError("Failed to load GuiTextButton for menu");
        return nullptr;
    }
    // The settings follow the load so that they win, and the font precedes the text, which is
    // measured with it.
    button->SetSize(m_width, m_height);
    button->SetFont(m_font);
    button->SetText(m_text);
    button->SetFontSize(m_fontSize);
    button->SetColour(m_colour);
    return button;
}

} // namespace Tovu
