#pragma once

#include "core/base/RCPtr.h"
#include "gui/elements/GuiButton.h"
#include "gui/elements/GuiCaption.h"

#include <string>

namespace Tovu
{

class Font;

// A button with a caption printed over its pictures. It is 1 cell high until sized.
//
// Text button file form: the button file form (GuiButton.h), then the caption file form
// (GuiCaption.h).
class GuiTextButton : public GuiButton
{
public:
    GuiTextButton();

    // The pictures, then the caption.
    void Draw() override;
    // The text button file form; "Expected button text." when the caption is missing.
    bool Load(File* file) override;

    // Stores the caption and measures it with the button's font: set the font first.
    void SetText(const std::string& text) { m_caption.SetText(text); }
    // Null means the default font.
    void SetFont(Font* font) { m_caption.SetFont(font); }
    void SetFontSize(float size) { m_caption.SetFontSize(size); }
    void SetColour(const Colour& colour) { m_caption.SetColour(colour); }
    const GuiCaption& GetCaption() const { return m_caption; }

private:
    GuiCaption m_caption;
};

// A new text button in the font (null: the default) loaded from the data file; null when the
// file does not open or load (the file reports).
RCPtr<GuiTextButton> LoadTextButton(const std::string& fileName, Font* font);

} // namespace Tovu
