#pragma once

#include "core/maths/Colour.h"

#include <string>

namespace Tovu
{

class File;
class Font;
class GuiElement;

// The caption of a text button or a text: a line printed over its element in a font of the font
// list, a little larger while the element is hovered or pressed and shifted while it is
// pressed.
//
// Caption file form, one value a data line: the caption (localised: "$$$<id>" is replaced by
// text id); the font face, a name of the font list; the font size, a multiplier of the font's
// point size.
class GuiCaption
{
public:
    // The caption file form; the caption is then measured. missingText is the form's message
    // for a missing caption.
    bool Load(File* file, const char* missingText);
    // Stores the caption and measures it with the font as it is now (or the default font).
    void SetText(const std::string& text);
    // Null means the default font of the Engine's text writer.
    void SetFont(Font* font) { m_font = font; }
    void SetFontSize(float size) { m_fontSize = size; }
    void SetColour(const Colour& colour) { m_colour = colour; }
    const std::string& GetText() const { return m_text; }
    // In drawing units, at the font's point size when measured.
    float GetTextWidth() const { return m_textWidth; }
    Font* GetFont() const;
    float GetFontSize() const { return m_fontSize; }

    // Prints the caption about the middle of the element: from the element's left plus half its
    // width, back by 1.85 times the caption's width, in the band below its top; with a covered
    // depth, about the middle of what lies below that depth. The font's point size is put back
    // afterwards.
    void Draw(const GuiElement& element, float covered = 0.0f) const;

private:
    std::string m_text;
    Font* m_font = nullptr; // belongs to the font manager
    float m_textWidth = 0.0f;
    float m_fontSize = 1.0f;
    Colour m_colour;
};

} // namespace Tovu
