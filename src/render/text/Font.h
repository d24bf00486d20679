#pragma once

#include "core/base/Shareable.h"
#include "render/textures/TextureSequence.h"

#include <list>
#include <string>

namespace Tovu
{

class File;

// A bitmap font: a grid of glyph cells over a bitmap with its alpha bitmap, and the width of
// each character.
//
// Font body, one value a data line, read from the font list after the font's name:
//   point size (float); bitmap file name; alpha file name; characters across (int, at least
//   1); characters down (int, at least 1); start character (int: the code drawn by cell 0);
//   widths file name.
// Widths file (text, no version header): one data line that is ignored, then 256 data lines
// "<code>=<width in bitmap pixels>" (a line without "=" gives its number to both). A
// character's width in drawing units is pixels / (bitmap width / across) * 0.26.
class Font : public Shareable
{
public:
    explicit Font(const std::string& name);

    // Reads the body above from file; failures are reported through the File.
    bool Load(File* file);

    const std::string& GetName() const { return m_name; }
    float GetSize() const { return m_pointSize; }
    // Callers that draw at another size set it, draw, and set the old size back.
    void SetSize(float size) { m_pointSize = size; }
    // Stored width * point size; a character without a width counts 0.
    float GetCharWidth(char c) const;
    float GetTextWidth(const std::string& text) const;
    // Text at screen cell (x, y), the baseline at the cell's point, in the current colour.
    // A character whose cell lies outside the sheet is skipped but still advances the pen.
    void Print(float x, float y, const char* text) const;
    int GetStartChar() const { return m_startChar; }

private:
    std::string m_name;
    TextureSequence m_glyphs;
    float m_pointSize = 1.0f;
    float m_widths[256] = {}; // by unsigned character code
    int m_startChar = 0;
};

// Breaks text at spaces into lines no wider than maxWidth where possible: a word wider than
// the limit makes a line of its own; one space is dropped at the start of each next line.
std::list<std::string> WordWrap(const std::string& text, float maxWidth, const Font* font);

} // namespace Tovu
