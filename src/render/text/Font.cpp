/*
 * Loads a bitmap font and turns strings into drawn glyph cells. Load reads the font body in file
 * order, sets up the glyph sheet, then fills the width table from a second file, scaled by the
 * size of a sheet cell. Measuring and drawing share GetCharWidth, so a measured width equals the
 * distance Print moves its pen at the same point size. WordWrap relies on that measure to cut text
 * at spaces.
 */
#include "render/text/Font.h"

#include "core/files/File.h"
#include "core/base/StringUtils.h"
#include "render/gl/TovuGL.h"

#include <cstdlib>
#include <iostream>

namespace Tovu
{

namespace
{

constexpr int WIDTH_LINES = 256;
// A character's width is its share of a cell times this, a little more than the cell size.
constexpr float WIDTH_SCALE = 0.26f;
constexpr float CELL_SIZE = 0.25f;

// Reads one value of a font body, reporting message through the file when it is missing.
bool Expect(File* file, const bool ok, const char* message)
{
    if (!ok) {
        file->ReportError(message);
    }
    return ok;
}

} // namespace

Font::Font(const std::string& name) : m_name(name)
{
}

bool Font::Load(File* file)
{
    std::string bitmap;
    std::string alpha;
    int across = 0;
    int down = 0;
    std::string widthsName;
    // The || chain stops at the first failure, and its order is the order of the values in the
    // file, so the calls can't be rearranged.
    if (!Expect(file, file->GetFloat(&m_pointSize), "Expected font point size.") ||
        !Expect(file, file->GetDataLine(&bitmap), "Expected font bitmap name.") ||
        !Expect(file, file->GetDataLine(&alpha), "Expected font alpha name.") ||
        !Expect(file, file->GetInteger(&across), "Expected font x chars") ||
        !Expect(file, file->GetInteger(&down), "Expected font y chars") ||
        !Expect(file, m_glyphs.Load(bitmap, alpha, across, down, CELL_SIZE, CELL_SIZE),
                "Failed to load texture sequence for font") ||
        !Expect(file, file->GetInteger(&m_startChar), "Expected font start character") ||
        !Expect(file, file->GetDataLine(&widthsName), "Expected font widths filename")) {
        return false;
    }

    File widths(false, File::IMPL_DATA);
    if (!widths.OpenRead(widthsName)) {
        widths.ReportError("Couldn't open font widths file");
        return false;
    }
    std::string line;
    widths.GetDataLine(&line);
    // A bitmap 256 pixels wide with 16 characters across gives 16 pixels a cell; a width of 8
    // pixels is then stored as 8 / 16 * 0.26 = 0.13.
    const float pixelsPerCell = static_cast<float>(m_glyphs.GetTextureWidth()) / across;
    // A missing line leaves the previous line's text in place, which is then stored again.
    for (int i = 0; i < WIDTH_LINES; ++i) {
        std::string next;
        if (widths.GetDataLine(&next)) {
            line = next;
        }
        const size_t equals = line.find('=');
        const int code = std::atoi(line.substr(0, equals).c_str());
        const int pixels =
            equals == std::string::npos ? code : std::atoi(line.substr(equals + 1).c_str());
        // The cast keeps the index within 0 to 255 whatever number the line holds.
        m_widths[static_cast<unsigned char>(code)] =
            pixelsPerCell > 0.0f ? pixels / pixelsPerCell * WIDTH_SCALE : 0.0f;
    }
    std::cout << "FONT: Successfully loaded " << EscapeControlBytes(m_name) << "\n";
    return true;
}

float Font::GetCharWidth(const char c) const
{
    return m_widths[static_cast<unsigned char>(c)] * m_pointSize;
}

float Font::GetTextWidth(const std::string& text) const
{
    float width = 0.0f;
    for (const char c : text) {
        width += GetCharWidth(c);
    }
    return width;
}

void Font::Print(const float x, const float y, const char* text) const
{
    if (!text) {
        return;
    }
    TovuGL::PushAttrib(TovuGL::DEPTH_TEST | TovuGL::LIGHTING);
    TovuGL::Disable(TovuGL::LIGHTING);
    TovuGL::Disable(TovuGL::DEPTH_TEST);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::PushMatrix();
    // Cell (0, 0) lands at (-3.1, 1.8); a cell is 0.25 units each way and y grows downwards, so
    // column 12 is at -0.1.
    TovuGL::Translate(x * 0.25f - 3.1f, 1.8f - y * 0.25f, -5.0f);
    m_glyphs.Bind();
    const int reach = m_glyphs.FilterReach(m_pointSize);
    for (const char* p = text; *p; ++p) {
        // Without the cast, codes above 127 would be negative where char is signed.
        const int cell = static_cast<unsigned char>(*p) - m_startChar;
        if (cell >= 0 && cell < m_glyphs.GetCellCount()) {
            // The inner push keeps the glyph's own transforms out of the pen position, which only
            // the Translate below advances.
            TovuGL::PushMatrix();
            m_glyphs.Draw(cell, m_pointSize, reach);
            TovuGL::PopMatrix();
        }
        TovuGL::Translate(GetCharWidth(*p), 0.0f, 0.0f);
    }
    TovuGL::PopMatrix();
    TovuGL::PopAttrib();
}

std::list<std::string> WordWrap(const std::string& text, const float maxWidth, const Font* font)
{
    std::list<std::string> lines;
    std::string current = text;
    std::string rest;
    while (!current.empty()) {
        const size_t space = current.find_last_of(' ');
        const bool tooWide = font && font->GetTextWidth(current) > maxWidth;
        // A cut at position 0 would empty current and end the loop with the remaining text lost.
        if (tooWide && space != std::string::npos && space > 0) {
            // The cut word keeps its leading space, so words join up again in order: "aa bb cc"
            // becomes "aa bb" and " cc", then "aa" and " bb cc".
            rest = current.substr(space) + rest;
            current.erase(space);
            continue;
        }
        lines.push_back(current);
        current = rest;
        if (!current.empty() && current[0] == ' ') {
            current.erase(0, 1);
        }
        rest.clear();
    }
    return lines;
}

} // namespace Tovu
