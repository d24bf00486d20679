#include "core/files/Localise.h"

#include "core/files/StringTable.h"
#include "core/base/StringUtils.h"

#include <cctype>

namespace Tovu
{

std::string Localise(const std::string& text)
{
    if (text.size() <= 3 || text.compare(0, 3, "$$$") != 0) {
        return text;
    }
    // Only the digits right after "$$$" count; ToInt would also take blanks and a sign.
    std::string::size_type end = 3;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    return GetLocalString(ToInt(text.substr(3, end - 3)));
}

void LocaliseInPlace(std::string* text) { *text = Localise(*text); }

} // namespace Tovu
