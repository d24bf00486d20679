/*
 * Draws, centres and wraps text on a grid of screen cells, leaving glyphs and widths to Font. Each
 * call that takes a font falls back on the one given to SetFont, and without either nothing is
 * drawn and widths count as 0. Wrapped and stored lines are first cut by WrapToScreen, then go
 * through Print, which adds the shadow.
 */
#include "render/text/TextWriter.h"

#include "core/base/StringUtils.h"
#include "render/gl/RenderContext.h"
#include "render/gl/TovuGL.h"
#include "render/text/Font.h"

namespace Tovu
{

TextWriter::TextWriter() = default;

TextWriter::~TextWriter() = default;

void TextWriter::SetFont(Font* font)
{
    m_font = font;
}

float TextWriter::GetTextWidth(const std::string& text) const
{
    return m_font ? m_font->GetTextWidth(text) : 0.0f;
}

void TextWriter::PrintNoShadow(const float x, const float y, const char* text, Font* font) const
{
    const Font* f = font ? font : m_font.GetPtr();
    if (f) {
        f->Print(x, y, text);
    }
}

void TextWriter::Print(const float x, const float y, const char* text, Font* font) const
{
    // Font::Print turns blending on and saves only depth test and lighting, so the blending state
    // is saved here.
    TovuGL::PushAttrib(TovuGL::BLENDING);
    TovuGL::SetBlendFunc();
    TovuGL::Enable(TovuGL::BLENDING);
    if (m_dropShadow) {
        RenderContext* context = RenderContext::Get();
        // The black copy goes first; Font::Print draws without a depth test, so the copy in the
        // current colour, shifted by 0.01, covers it.
        context->PushColour(0.0f, 0.0f, 0.0f, 1.0f);
        PrintNoShadow(x, y, text, font);
        context->PopColour();
        TovuGL::PushMatrix();
        TovuGL::Translate(0.01f, 0.01f, 0.0f);
        PrintNoShadow(x, y, text, font);
        TovuGL::PopMatrix();
    } else {
        PrintNoShadow(x, y, text, font);
    }
    TovuGL::PopAttrib();
}

void TextWriter::PrintCentre(const float y, const char* text, Font* font) const
{
    // Measured with the font it is drawn in, whose widths hold its size already: measured with
    // the default font and scaled by the size again, a larger text stood off the middle.
    const Font* f = font ? font : m_font.GetPtr();
    // A cell is 0.25 units, so a text of width w spans 4w columns and half of it is 2w: a width of
    // 3 starts at column 12 - 6 = 6.
    const float x = 12.0f - 2.0f * (f ? f->GetTextWidth(text ? text : "") : 0.0f);
    Print(x, y, text, font);
}

std::vector<std::string> TextWriter::WrapToScreen(const std::string& text, Font* font) const
{
    // Four of the font's widths to a column, as PrintCentre centres, less a column's margin.
    constexpr float kScreenWidth = 5.75f;
    const Font* f = font ? font : m_font.GetPtr();
    // Without a font everything fits, and the text stays on one line.
    const auto fits = [&](const std::string& line) { return !f || f->GetTextWidth(line) <= kScreenWidth; };
    std::vector<std::string> lines;
    std::string line;
    for (std::string word : Split(text, ' ')) {
        const std::string longer = line.empty() ? word : line + " " + word;
        if (fits(longer)) {
            line = longer;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        // A word wider than the screen (a folder's path) is cut where the screen ends.
        while (word.size() > 1 && !fits(word)) {
            // Starting at 1 takes at least one character off the word in each pass, so the loop
            // ends even when a single character is too wide.
            size_t cut = 1;
            while (cut + 1 < word.size() && fits(word.substr(0, cut + 1))) {
                ++cut;
            }
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        // The remainder opens the next line, and following words may still join it.
        line = word;
    }
    // Pushed even when empty, so an empty text gives one blank line and keeps its row in
    // DrawLines.
    lines.push_back(line);
    return lines;
}

float TextWriter::PrintWrapped(const float x, float y, const std::string& text, const float size, const float lineSpace,
                               const Align align) const
{
    Font* font = m_font.GetPtr();
    const float oldSize = font ? font->GetSize() : 1.0f;
    if (font) {
        // The size must be set before wrapping, because WrapToScreen and PrintCentre measure at
        // the font's current size. The font is shared, so the old size is put back afterwards.
        font->SetSize(size);
    }
    for (const std::string& line : WrapToScreen(text)) {
        if (align == ALIGN_CENTRE) {
            PrintCentre(y, line.c_str());
        } else {
            Print(x, y, line.c_str());
        }
        y += lineSpace;
    }
    if (font) {
        font->SetSize(oldSize);
    }
    return y;
}

void TextWriter::AddLine(const std::string& line)
{
    m_lines.push_back(line);
    // The limit counts stored lines, not the rows they wrap to, and the oldest go first.
    while (static_cast<int>(m_lines.size()) > m_maxLines) {
        m_lines.pop_front();
    }
}

float TextWriter::DrawLines() const
{
    float row = 0.0f;
    for (const std::string& line : m_lines) {
        for (const std::string& piece : WrapToScreen(line)) {
            Print(0.0f, row, piece.c_str());
            row += 1.0f;
        }
    }
    // The first free row below the text: two stored lines, one of them wrapped in two, give 3.
    return row;
}

} // namespace Tovu
