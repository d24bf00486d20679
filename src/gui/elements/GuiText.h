#pragma once

#include "gui/elements/GuiCaption.h"
#include "gui/elements/GuiElement.h"

#include <string>

namespace Tovu
{

// A caption on its own: drawn like a text button's, without pictures, and never pressed or
// clicked. It is 0 wide and 1 high until sized, so its x position is the caption's centre.
//
// Text file form: the caption file form (GuiCaption.h), then the x position (left) and the y
// position (top) in cells.
class GuiText : public GuiElement
{
public:
    GuiText();

    void Draw() override;
    // The text file form; "Expected text." when the caption is missing.
    bool Load(File* file) override;
    // Takes no mouse buttons.
    void OnMouseButton(bool down, MouseModifiers modifiers) override;

    // Replaces the caption and measures it.
    void SetText(const std::string& text) { m_caption.SetText(text); }
    const GuiCaption& GetCaption() const { return m_caption; }

private:
    GuiCaption m_caption;
};

} // namespace Tovu
