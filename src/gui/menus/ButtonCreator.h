#pragma once

#include "core/maths/Colour.h"
#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "gui/elements/GuiElement.h"

#include <string>

namespace Tovu
{

class Font;

// Makes the text buttons of a menu from one shared button file (a versioned text data file
// holding a text button's body), each with the creator's size, caption, font, font size and
// colour in place of the file's. The position from the file stays until the menu stacks the
// buttons.
class ButtonCreator : public Shareable
{
public:
    ~ButtonCreator() override = default;

    // A new text button, or null after a report through the button file ("Failed to open
    // button file for menu", "Failed to load GuiTextButton for menu").
    virtual RCPtr<GuiElement> Create();

    void SetButtonFile(const std::string& fileName) { m_buttonFile = fileName; }
    void SetSize(float width, float height)
    {
        m_width = width;
        m_height = height;
    }
    void SetText(const std::string& text) { m_text = text; }
    // Null means the default font.
    void SetFont(Font* font) { m_font = font; }
    void SetFontSize(float size) { m_fontSize = size; }
    void SetColour(const Colour& colour) { m_colour = colour; }

private:
    float m_width = 1.0f;
    float m_height = 1.0f;
    std::string m_buttonFile;
    std::string m_text;
    Font* m_font = nullptr; // belongs to the font manager
    float m_fontSize = 1.0f;
    Colour m_colour;
};

} // namespace Tovu
