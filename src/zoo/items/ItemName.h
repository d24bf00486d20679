#pragma once

#include <string>

namespace Tovu
{

class File;

// The zoo files from this version on keep a name in the body of every takeable; older ones keep
// names for pets only (their "add-pet" entries always had one).
constexpr int NAMED_TAKEABLES_FILE_VERSION = 12;
// From this version on the "pet-food" entries keep their fruit's name as well.
constexpr int NAMED_FRUIT_FILE_VERSION = 13;
// From this version on a zoo's yard holds its glass panes as an entry of its own; the program
// put them into room 0 of every older zoo at each start (AddPanesToOldYard).
constexpr int YARD_PANES_FILE_VERSION = 13;

// The name a pet or an item carries in a zoo file: a flag (0 or 1) and, after a 1, the name on a
// line of its own, a "$$$<n>" read as the localised text n. A missing flag or name is reported
// with the given messages and false. A name that breaks the rules of player names (letters,
// digits and inner blanks, at most 32) is refused with the file's line and *name keeps what it
// held: the rest of the entry reads on (true).
bool ReadNameField(File& file, std::string* name, const char* flagError, const char* nameError);
// Flag 0 for an empty name, else flag 1 and the name.
bool WriteNameField(File& file, const std::string& name);

// An item's name in an entry body: in files of version namedSince on, "// Name" and the name
// field ("Expected name flag for item", "Expected item name"); older files hold none and *name
// keeps what it held.
bool ReadItemName(File& file, int namedSince, std::string* name);
bool WriteItemName(File& file, int namedSince, const std::string& name);

} // namespace Tovu
