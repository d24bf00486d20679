#pragma once

#include <algorithm>
#include <cctype>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace TovuTest
{

// What makes a console line read as an error, in any case. The engine's trace lines of a normal
// start, play, save and quit (the fonts loaded, the archive enabled, "**FILE EXISTS: ...: NO**"
// for a new player's files, the threads ended, the pets' decisions) hold none of them, so no
// line is let through.
inline constexpr const char* ERROR_WORDS[] = {"error",     "fail",     "no such file", "can't", "cannot",
                                              "couldn't",  "could not", "not found",   "expected", "missing",
                                              "bad ",      "unable",    "invalid",     "clash",  "warning"};

// The lines of the console that read as errors, in order: a whole-program run of the shipped
// data must print none.
inline std::vector<std::string> ErrorLines(const std::string& console)
{
    std::vector<std::string> errors;
    std::istringstream lines(console);
    for (std::string line; std::getline(lines, line);) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](const unsigned char c) { return std::tolower(c); });
        if (std::any_of(std::begin(ERROR_WORDS), std::end(ERROR_WORDS),
                        [&](const char* word) { return lower.find(word) != std::string::npos; })) {
            errors.push_back(line);
        }
    }
    return errors;
}

} // namespace TovuTest
