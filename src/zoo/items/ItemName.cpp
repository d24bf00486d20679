/*
 * Reads and writes the optional name of a pet or item as a flag line followed, when the flag is
 * set, by the name. The item functions put a version check in front, so files from before names
 * are read without a missing-field error.
 */
#include "zoo/items/ItemName.h"

#include "core/files/File.h"
#include "runtime/PlayerNames.h"
#include "world/levels/LevelServer.h"

namespace Tovu
{

// WriteItemName leaves the name out of files below the given version, so a lower save version
// would lose fruit names without an error.
static_assert(LevelServer::FILE_VERSION >= NAMED_FRUIT_FILE_VERSION, "zoos are saved with their items' names");

bool ReadNameField(File& file, std::string* const name, const char* const flagError, const char* const nameError)
{
    int named = 0;
    if (!file.GetInteger(&named)) {
        file.ReportError(flagError);
        return false;
    }
    if (named == 0) {
        return true;
    }
    // Read into a local first, so a refused name leaves the caller's value alone.
    std::string read;
    if (!file.GetLocalisedString(&read)) {
        file.ReportError(nameError);
        return false;
    }
    // Damaged bytes are not echoed into the log: the line tells where they are.
    if (!IsValidPlayerName(read)) {
        file.ReportError("Refused a name that is not 1 to " + std::to_string(MAX_PLAYER_NAME_LENGTH) +
                         " letters, digits and blanks between them");
    } else {
        *name = read;
    }
    return true;
}

bool WriteNameField(File& file, const std::string& name)
{
    if (name.empty()) {
        return file.WriteInteger(0);
    }
    return file.WriteInteger(1) && file.WriteString(name);
}

bool ReadItemName(File& file, const int namedSince, std::string* const name)
{
    // Nothing may be read here: an older body has no flag, and reading one would take the next
    // line of the file.
    if (file.GetVersion() < namedSince) {
        return true;
    }
    return ReadNameField(file, name, "Expected name flag for item", "Expected item name");
}

bool WriteItemName(File& file, const int namedSince, const std::string& name)
{
    if (file.GetVersion() < namedSince) {
        return true;
    }
    return file.WriteComment("// Name") && WriteNameField(file, name);
}

} // namespace Tovu
