/*
 * Extends a button with a caption: drawing and loading both run the button's own part first.
 */
#include "gui/elements/GuiTextButton.h"

namespace Tovu
{

GuiTextButton::GuiTextButton()
{
    SetSize(0.0f, 1.0f);
}

void GuiTextButton::Draw()
{
    GuiButton::Draw();
    m_caption.Draw(*this);
}

bool GuiTextButton::Load(File* file)
{
    return GuiButton::Load(file) && m_caption.Load(file, "Expected button text.");
}

RCPtr<GuiTextButton> LoadTextButton(const std::string& fileName, Font* font)
{
    const RCPtr<GuiTextButton> button = new GuiTextButton;
    // The caption is measured with its font, so the font goes in before the load.
    button->SetFont(font);
    if (!button->OpenAndLoad(fileName)) {
        return nullptr;
    }
    return button;
}

} // namespace Tovu
