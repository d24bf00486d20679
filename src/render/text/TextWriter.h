#pragma once

#include "core/base/RCPtr.h"

#include <deque>
#include <string>
#include <vector>

namespace Tovu
{

class Font;

// The Engine's on-screen console (the last 16 error lines) and its text printer. Positions
// are screen cells: column x to the right, row y downwards, about 24 by 16 on the screen.
class TextWriter
{
public:
    TextWriter();
    // Releases the font.
    virtual ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // The default font; the font manager sets the first font it loads.
    void SetFont(Font* font);
    Font* GetFont() const { return m_font.GetPtr(); }
    void SetDropShadow(bool on) { m_dropShadow = on; }

    // Width of the text in drawing units with the default font (0 without one).
    float GetTextWidth(const std::string& text) const;
    // The text once, in the current colour, with the given font or the default one.
    void PrintNoShadow(float x, float y, const char* text, Font* font = nullptr) const;
    // With blending on; with the drop shadow, a black copy 0.01 units to the lower left first.
    void Print(float x, float y, const char* text, Font* font = nullptr) const;
    // Centred on column 12, measured with the font that draws it (the given one or the default)
    // at its current size.
    void PrintCentre(float y, const char* text, Font* font = nullptr) const;

    // The text broken at blanks into lines as wide as the screen's 24 columns at most (a word
    // wider than that cut where the screen ends), measured with the font as PrintCentre measures.
    std::vector<std::string> WrapToScreen(const std::string& text, Font* font = nullptr) const;
    // The text wrapped to the screen in the default font at the given size (put back after),
    // each line lineSpace rows below the last, from column x or centred; the row after it.
    enum Align { ALIGN_LEFT, ALIGN_CENTRE };
    float PrintWrapped(float x, float y, const std::string& text, float size, float lineSpace, Align align) const;

    // Appends a console line, dropping the oldest beyond 16.
    void AddLine(const std::string& line);
    // The lines from column 0, row 0 down, the oldest first, in the default font, each wrapped to
    // the screen on rows of its own; the row after them.
    float DrawLines() const;
    void Clear() { m_lines.clear(); }
    const std::deque<std::string>& GetLines() const { return m_lines; }

private:
    std::deque<std::string> m_lines;
    int m_maxLines = 16;
    RCPtr<Font> m_font;
    bool m_dropShadow = true;
};

// A localised text that holds one "%s" or "%d" for a value, filled without handing the text
// to printf as a format: the first "%s" or "%d" becomes the value and each "%%" a "%"; any
// other "%" stays as it is.
std::string FillFormat(const std::string& format, const std::string& value);

} // namespace Tovu
