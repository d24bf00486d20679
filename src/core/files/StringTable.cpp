/*
 * Reads numbered lines into one map that lives as long as the process and answers every lookup
 * from it. Loads add to the map and do not clear it first, and GetLocalString turns a miss into
 * visible text.
 */
#include "core/files/StringTable.h"

#include "core/files/File.h"
#include "core/base/StringUtils.h"

#include <map>

namespace Tovu
{

namespace
{

std::map<int, std::string>& Table()
{
    // Built on the first call, so a lookup made while other globals are still being set up finds a
    // finished map.
    static std::map<int, std::string> table;
    return table;
}

} // namespace

bool StringTable::Load(const std::string& fileName)
{
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Localise: Failed to open string table");
        return false;
    }
    int count = 0;
    if (!file.GetInteger(&count)) {
        file.ReportError("Localise: Expected number of strings");
        return false;
    }
    // The count comes from the file: the lines that are there decide how far the loop goes.
    for (int i = 1; i <= count; ++i) {
        std::string line;
        if (!file.GetDataLine(&line)) {
            file.ReportError("Localise: Expected string " + ToString(i) + " of " + ToString(count));
            // The strings read before the gap stay usable, and the load still returns true.
            break;
        }
        const std::string::size_type equals = line.find('=');
        if (equals == std::string::npos) {
            Table()[ToInt(line)] = line;
        } else {
            // Only the first "=" separates: "12=a=b" stores "a=b" under 12.
            Table()[ToInt(line.substr(0, equals))] = line.substr(equals + 1);
        }
    }
    return true;
}

const std::string* StringTable::Find(int id)
{
    const auto it = Table().find(id);
    // Map entries do not move when others are added, so the pointer outlasts later loads, though
    // its text may be replaced.
    return it == Table().end() ? nullptr : &it->second;
}

std::string GetLocalString(int id)
{
    const std::string* text = StringTable::Find(id);
    if (!text) {
        return "Localise error: string ID " + ToString(id) + " not found";
    }
    return *text;
}

} // namespace Tovu
