/*
 * Puts value in place of the first %s or %d of a format and turns %% into a single percent sign; a
 * later %s or %d is copied as it stands.
 */
#include "render/text/TextWriter.h"

namespace Tovu
{

std::string FillFormat(const std::string& format, const std::string& value)
{
    std::string result;
    bool filled = false;
    for (size_t i = 0; i < format.size(); ++i) {
        // A % at the very end is paired with '\0' and so copied.
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (format[i] == '%' && next == '%') {
            result += '%';
            ++i;
        } else if (format[i] == '%' && !filled && (next == 's' || next == 'd')) {
            result += value;
            filled = true;
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

} // namespace Tovu
