#pragma once

#include <string>

namespace Tovu
{

// "$$$<id>" (longer than three characters) becomes the localised text of id (the decimal
// prefix of the rest, 0 without digits); any other text is returned unchanged.
std::string Localise(const std::string& text);
void LocaliseInPlace(std::string* text);

} // namespace Tovu
