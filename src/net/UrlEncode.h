#pragma once

#include <cstddef>
#include <string>

namespace Tovu
{

// Percent-encoding: an encoded byte is "%" and two lower-case hexadecimal digits.

// True for ASCII letters and digits and for & + - . / = ? \ _.
bool IsUrlSafe(unsigned char byte);

// Keeps the bytes IsUrlSafe accepts and encodes every other one. "&", "=", "?" and "+" stay
// as they are, so a value holding them changes the meaning of a query: use UrlEncodeValue
// for parameter values.
std::string UrlEncode(const std::string& text);
// The same for a byte buffer, such as the contents of a memory file.
std::string UrlEncodeBytes(const std::string& bytes);

// Encodes every byte.
std::string UrlEncodeAll(const void* data, std::size_t length);

// For one parameter value of a query or form body: keeps only A-Z a-z 0-9 - . _ ~ and
// encodes every other byte, so the value can neither add parameters nor end early.
std::string UrlEncodeValue(const std::string& bytes);

} // namespace Tovu
