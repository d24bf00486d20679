/*
 * Escapes text one byte at a time, so that UTF-8 sequences pass through whole.
 */
#include "server/Markup.h"

namespace Tovu
{

std::string EscapeMarkup(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and be
            // dropped as control bytes.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
                out += c;
            }
            break;
        }
    }
    return out;
}

} // namespace Tovu
