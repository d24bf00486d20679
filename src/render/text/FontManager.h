#pragma once

#include "core/base/RCPtr.h"

#include <map>
#include <string>

namespace Tovu
{

class Font;

// The fonts of the font list, loaded once at start-up.
//
// Font list (a versioned text file named by the setting "fonts"): the number of fonts, then
// per font its name line followed by the font body of Font.h. The first font becomes the
// default font of the Engine's text writer.
class FontManager
{
public:
    static FontManager* Instance();

    // Reads the font list; false on the first failure (fonts loaded so far stay) or when it
    // names no font.
    bool Load();
    // Null for a name not in the list.
    Font* GetFont(const std::string& name) const;

private:
    std::map<std::string, RCPtr<Font>> m_fonts;
};

} // namespace Tovu
