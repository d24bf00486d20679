/*
 * Percent-encodes bytes through one shared loop, to which each public function passes a predicate
 * naming the bytes that stay as they are.
 */
#include "net/UrlEncode.h"

namespace Tovu
{

namespace
{

// Explicit ranges keep the answer independent of the locale; bytes from 128 up are never letters.
bool IsAsciiAlnum(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9');
}

bool IsUnreserved(unsigned char byte)
{
    return IsAsciiAlnum(byte) || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

bool KeepNothing(unsigned char)
{
    return false;
}

std::string Encode(const unsigned char* bytes, std::size_t length, bool (*keep)(unsigned char))
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    // A lower bound only: each encoded byte takes three characters, so the text may still grow.
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char byte = bytes[i];
        if (keep(byte)) {
            out += static_cast<char>(byte);
        } else {
            out += '%';
            // The high four bits come first: "/" is 47, so 47 >> 4 is 2 and 47 & 15 is 15, giving
            // "%2f". The byte must be unsigned, or values from 128 up could index below the table.
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string Encode(const std::string& text, bool (*keep)(unsigned char))
{
    return Encode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), keep);
}

} // namespace

std::string UrlEncodeAll(const void* data, std::size_t length)
{
    return Encode(static_cast<const unsigned char*>(data), length, &KeepNothing);
}

std::string UrlEncodeValue(const std::string& bytes)
{
    return Encode(bytes, &IsUnreserved);
}

} // namespace Tovu
