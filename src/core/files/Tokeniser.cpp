/*
 * Cuts a settings line at its first blank or colon, shortening the caller's line so that repeated
 * calls walk through it.
 */
#include "core/files/Tokeniser.h"

#include "core/base/StringUtils.h"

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
    const std::string::size_type split = line->size() > 1 ? line->find_first_of(" :") : std::string::npos;
    if (split == std::string::npos) {
        *token = *line;
        line->clear();
        return true;
    }
    // Noted before line is overwritten. Only a blank lets a later colon be swallowed: "a : b"
    // leaves "b", but "a::b" leaves ":b".
    const bool blank = (*line)[split] == ' ';
    *token = line->substr(0, split);
    *line = line->substr(split + 1);
    Trim(token);
    Trim(line);
    // "key : value": the colon after the blanks still separates.
    if (blank && !line->empty() && line->front() == ':') {
        line->erase(0, 1);
        Trim(line);
    }
    return true;
}

} // namespace Tovu
