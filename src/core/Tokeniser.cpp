/*
 * Cuts the first token off a line, leaving the rest in the line, both trimmed.
 */
#include "core/Tokeniser.h"

#include "core/StringUtils.h"

namespace Tovu
{

bool Tokeniser::Tokenise(std::string* line, std::string* token) const
{
    if (!line || !token) {
        return false;
    }
    if (Trim(line) == 0) {
        return false;
    }
    // "a: b" gives "a" and leaves "b"; a single character is a token even if it is ":".
    const std::string::size_type split = line->size() > 1 ? line->find_first_of(" :") : std::string::npos;
    if (split == std::string::npos) {
        *token = *line;
        line->clear();
        return true;
    }
    *token = line->substr(0, split);
    *line = line->substr(split + 1);
    Trim(token);
    Trim(line);
    return true;
}

} // namespace Tovu
