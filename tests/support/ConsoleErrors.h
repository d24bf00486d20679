#pragma once

namespace TovuTest
{

// The beginnings of the engine's error lines on the console, which a whole-program run of the
// shipped data must not print.
inline constexpr const char* CONSOLE_ERRORS[] = {"Failed to", "Missing value for", "Expected", "Colour stack error",
                                                 "Bad ",      "Couldn't",          "Localise error"};

} // namespace TovuTest
