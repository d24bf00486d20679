#pragma once

#include <string>

namespace Tovu
{

class File;

// Readers of one value of a GUI file form: a value that is missing is reported through the file
// with the form's message, and the result is false.
bool ExpectInteger(File* file, int* value, const char* message);
bool ExpectFloat(File* file, float* value, const char* message);
// The next data line.
bool ExpectLine(File* file, std::string* line, const char* message);
// The next data line with "$$$<id>" replaced by its localised text.
bool ExpectLocalisedLine(File* file, std::string* line, const char* message);

} // namespace Tovu
