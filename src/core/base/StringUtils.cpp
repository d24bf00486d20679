/*
 * Searches, trims, splits and converts byte strings. Numbers go through to_chars and from_chars,
 * which ignore the locale; both parsers share NumberStart, set their result to 0 first and clamp
 * what does not fit, and ToInt and ToFloat rest on that 0 when parsing fails. Most functions
 * return a new string, while Trim changes its argument.
 */
#include "core/base/StringUtils.h"

#include <cctype>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>

namespace Tovu
{

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string StripAfterLastOf(const std::string& text, const std::string& characters)
{
    const std::string::size_type pos = text.find_last_of(characters);
    if (pos == std::string::npos) {
        return text;
    }
    // A text ending in one of the characters gives an empty string.
    return text.substr(pos + 1);
}

std::string StripPath(const std::string& text)
{
    // Two passes, so mixed separators work: "a/b\c.txt" becomes "b\c.txt", then "c.txt".
    return StripAfterLastOf(StripAfterLastOf(text, "/"), "\\");
}

int Trim(std::string* text)
{
    static const char* const kTrimmed = " \r\n";
    const std::string::size_type first = text->find_first_not_of(kTrimmed);
    if (first == std::string::npos) {
        text->clear();
        return 0;
    }
    // In place: a line read again and again keeps its buffer.
    text->erase(text->find_last_not_of(kTrimmed) + 1);
    // The tail went first, so fewer bytes have to shift down here.
    text->erase(0, first);
    return static_cast<int>(text->size());
}

std::string GetFileExt(const std::string& text)
{
    const std::string::size_type pos = text.rfind('.');
    if (pos == std::string::npos) {
        return std::string();
    }
    return text.substr(pos + 1);
}

std::string ToLower(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // may be; hence the unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

bool IsControlByte(const char byte)
{
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not compare as negative and pass
    // for control bytes.
    const unsigned char c = static_cast<unsigned char>(byte);
    return c < 0x20 || c == 0x7f;
}

std::string EscapeControlBytes(const std::string& text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if (IsControlByte(byte)) {
            out += "\\x";
            // High four bits first, then the low four: a line feed, 10, becomes "\x0a". A
            // backslash in the text is not escaped itself.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += byte;
        }
    }
    return out;
}

std::string ToString(unsigned value)
{
    char buffer[16];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, r.ptr);
}

std::string ToString(int value)
{
    char buffer[16];
    // The longest value, "-2147483648", takes 11 of the 16 bytes. to_chars writes no terminating
    // null, so r.ptr marks the end.
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, r.ptr);
}

std::string ToString(float value) { return ToString(value, 6); }

std::string ToString(float value, int decimals)
{
    // The largest float has 39 integer digits; the precision is kept to what a float can mean.
    char buffer[128];
    // At 60 decimals the longest result is a sign, 39 digits, a point and 60 digits: 101 bytes,
    // within the buffer.
    const int precision = decimals < 0 ? 0 : (decimals > 60 ? 60 : decimals);
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, precision);
    if (r.ec != std::errc()) {
        return std::string();
    }
    return std::string(buffer, r.ptr);
}

std::string Replace(const std::string& text, const std::string& old, const std::string& replacement)
{
    if (old.empty() || Contains(replacement, old)) {
        return text;
    }
    std::string result = text;
    // Each search starts at the beginning again: a replacement may complete a new occurrence.
    for (std::string::size_type pos = result.find(old); pos != std::string::npos;
         pos = result.find(old)) {
        // With "ab" replaced by nothing, "aabb" becomes "ab" and then the empty string.
        result.replace(pos, old.size(), replacement);
    }
    return result;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (std::string::size_type pos = text.find(separator); pos != std::string::npos;
         pos = text.find(separator, start)) {
        pieces.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    // The rest after the last separator, even if empty: "a,,b" gives "a", "" and "b", and an empty
    // text gives one empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

namespace
{

// Start of the number: past leading blanks and tabs and a '+' (which from_chars refuses).
const char* NumberStart(const std::string& text, bool* negative)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    *negative = false;
    // A '-' stays in place for from_chars to read. The flag serves only the out-of-range case,
    // where from_chars leaves its output unwritten and the sign would be lost.
    if (*p == '+') {
        ++p;
    } else if (*p == '-') {
        *negative = true;
    }
    return p;
}

} // namespace

bool ParseInt(const std::string& text, int* value)
{
    *value = 0;
    bool negative = false;
    const char* p = NumberStart(text, &negative);
    const char* end = text.c_str() + text.size();
    // Wider than int, so "3000000000" is read whole and clamped to INT_MAX below; only a number
    // too long even for long long takes the out-of-range branch.
    long long wide = 0;
    const std::from_chars_result r = std::from_chars(p, end, wide);
    if (r.ec == std::errc::result_out_of_range) {
        *value = negative ? INT_MIN : INT_MAX;
        return true;
    }
    if (r.ec != std::errc()) {
        return false;
    }
    *value = wide > INT_MAX ? INT_MAX : (wide < INT_MIN ? INT_MIN : static_cast<int>(wide));
    return true;
}

bool ParseFloat(const std::string& text, float* value)
{
    *value = 0.0f;
    bool negative = false;
    const char* p = NumberStart(text, &negative);
    const char* end = text.c_str() + text.size();
    double wide = 0.0;
    const std::from_chars_result r = std::from_chars(p, end, wide, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // A negative exponent means too small to hold (0), else too large (the largest float).
        const std::string::size_type e = text.find_first_of("eE", static_cast<std::string::size_type>(p - text.c_str()));
        // "1e-400" has the '-' after its e and keeps the 0 set above; "-1e400" has none there and
        // gives -FLT_MAX.
        if (!(e != std::string::npos && e + 1 < text.size() && text[e + 1] == '-')) {
            *value = negative ? -FLT_MAX : FLT_MAX;
        }
        return true;
    }
    // from_chars accepts "nan" and "inf": the first is turned away here, the second goes on to be
    // clamped to the largest float.
    if (r.ec != std::errc() || std::isnan(wide)) {
        return false;
    }
    *value = wide > FLT_MAX ? FLT_MAX : (wide < -FLT_MAX ? -FLT_MAX : static_cast<float>(wide));
    return true;
}

int ToInt(const std::string& text)
{
    int value = 0;
    ParseInt(text, &value);
    return value;
}

float ToFloat(const std::string& text)
{
    float value = 0.0f;
    ParseFloat(text, &value);
    return value;
}

} // namespace Tovu
