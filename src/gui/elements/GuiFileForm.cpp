/*
 * Reads single values and reports a missing one with the caller's message; the four readers differ
 * only in the File call whose result they hand to Expect.
 */
#include "gui/elements/GuiFileForm.h"

#include "core/files/File.h"

namespace Tovu
{

namespace
{

bool Expect(File* file, const bool ok, const char* message)
{
    // The read has already run as the argument, so the report follows it.
    if (!ok) {
        file->ReportError(message);
    }
    return ok;
}

} // namespace

bool ExpectInteger(File* file, int* value, const char* message)
{
    return Expect(file, file->GetInteger(value), message);
}

bool ExpectFloat(File* file, float* value, const char* message)
{
    return Expect(file, file->GetFloat(value), message);
}

bool ExpectLine(File* file, std::string* line, const char* message)
{
    return Expect(file, file->GetDataLine(line), message);
}

bool ExpectLocalisedLine(File* file, std::string* line, const char* message)
{
    return Expect(file, file->GetLocalisedString(line), message);
}

} // namespace Tovu
