#pragma once

#include <cstddef>
#include <string>

namespace Tovu
{

// Percent-encoding: an encoded byte is "%" and two lower-case hexadecimal digits.

// Encodes every byte.
std::string UrlEncodeAll(const void* data, std::size_t length);

// For one parameter value of a query or form body: keeps only A-Z a-z 0-9 - . _ ~ and
// encodes every other byte, so the value can neither add parameters nor end early.
std::string UrlEncodeValue(const std::string& bytes);

} // namespace Tovu
