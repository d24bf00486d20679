#pragma once

#include <string>

namespace Tovu
{

// The process-wide table of localised strings by id, filled from the language file
// ("english.txt", a data file): version, the number of strings N, then N lines "<id>=<text>".
class StringTable
{
public:
    // Adds the file's strings, an id met again taking the later text. False, after a report,
    // when the file cannot be opened or has no count; missing strings are reported once and
    // the load stops there.
    static bool Load(const std::string& fileName);
    // The text of id, or null.
    static const std::string* Find(int id);
};

// The text of id, or "Localise error: string ID <id> not found" in its place.
std::string GetLocalString(int id);

} // namespace Tovu
