#pragma once

#include <string>
#include <vector>

namespace Tovu
{

// Byte-string helpers used all over the engine. "Blank" means the space character. Numbers are
// read and written without regard to the process locale.

// True when part occurs in text; an empty part always occurs.
bool Contains(const std::string& text, const std::string& part);
// The part of text after the last character that is one of characters; text when none occurs.
std::string StripAfterLastOf(const std::string& text, const std::string& characters);
// The file name without its directories ("/" or "\\" separated).
std::string StripPath(const std::string& text);
// Removes blanks, "\r" and "\n" from both ends (tabs stay); returns the new length.
int Trim(std::string* text);
// The text after the last "."; empty when there is none.
std::string GetFileExt(const std::string& text);
// Every byte through the C library's lower-case conversion.
std::string ToLower(const std::string& text);
std::string ToString(unsigned value);
std::string ToString(int value);
// Six decimals.
std::string ToString(float value);
std::string ToString(float value, int decimals);
// Replaces old by replacement until none is left; the text comes back unchanged when old is
// empty or replacement contains old, as the replacing would never end.
std::string Replace(const std::string& text, const std::string& old, const std::string& replacement);
// The pieces between separators; n separators give n + 1 pieces.
std::vector<std::string> Split(const std::string& text, char separator);

// Decimal-prefix conversion: leading blanks and tabs skipped, an optional sign, digits up to the
// first other character; a value outside int32 is clamped. False, with 0, when no digits follow.
bool ParseInt(const std::string& text, int* value);
// As ParseInt for a decimal floating-point number; out of range gives the largest float (or 0).
// "nan" is no number.
bool ParseFloat(const std::string& text, float* value);
// ParseInt and ParseFloat without the answer: no number gives 0.
int ToInt(const std::string& text);
float ToFloat(const std::string& text);
// Bytes below 32 and 127: line ends, tabs, terminal escapes.
bool IsControlByte(char byte);
// The text with each control byte written as "\xNN", so that a line from outside can not move
// the terminal's cursor or change its colours.
std::string EscapeControlBytes(const std::string& text);

} // namespace Tovu
