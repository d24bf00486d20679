#pragma once

#include <string>

namespace Tovu
{

// Splits a settings line into its first token and the rest.
class Tokeniser
{
public:
    virtual ~Tokeniser() = default;

    // Trims line; token = the text before the first blank or ":" (when the line is longer than
    // one character), line = the trimmed text after it; without one, token = the whole line and
    // line = "". A colon after the blanks that follow the token separates as well ("key : value").
    // False only for a missing argument or an empty line.
    virtual bool Tokenise(std::string* line, std::string* token) const;
};

} // namespace Tovu
