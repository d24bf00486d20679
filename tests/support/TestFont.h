#pragma once

#include "core/base/RCPtr.h"

#include <string>

namespace Tovu
{
class Font;
}

namespace TovuTest
{

class TempDir;

// Writes a small font (a 64 x 32 white bitmap of 16 x 2 cells for the codes 32 to 63, every
// character a whole cell wide, so 0.26 units at point size 1) into dir and loads it under name.
// The data root must be dir. Null when it does not load.
Tovu::RCPtr<Tovu::Font> MakeTestFont(const TempDir& dir, const std::string& name,
                                     float pointSize = 1.0f);

// The font body of such a font, as the font list holds it after the name line.
std::string TestFontBody(const TempDir& dir, const std::string& name, float pointSize = 1.0f);

// Such a font at point size 0.5 loaded by the font manager as the face "face", from a font list
// in dir (the data root), once a run: elements keep pointers to the manager's fonts. False, with
// the console's lines in *console, when it does not load.
bool LoadFaceFontOnce(const TempDir& dir, std::string* console);

} // namespace TovuTest
