#pragma once

#include "core/base/RCPtr.h"
#include "runtime/GameSpecificEditDelete.h"

#include <string>
#include <vector>

namespace Tovu
{

class File;

// Longest player name, in bytes.
constexpr int MAX_PLAYER_NAME_LENGTH = 32;

// Player names become file names and lines of "playernames.cfg": 1 to 32 ASCII letters, digits
// and blanks, with no blank at either end.
bool IsValidPlayerName(const std::string& name);
// IsValidPlayerName, reporting a refused name: for the places that make file names of it.
bool CheckPlayerName(const std::string& name);
// Whether a character may appear inside a player name.
bool IsPlayerNameChar(char c);
// The last line of a change record of "playernames-change.cfg": eight hex digits over its kind
// ("rename" or "delete"), the name and the new name ("" for a delete).
std::string ChangeRecordChecksum(const std::string& kind, const std::string& name, const std::string& newName);

// The value of an entry the player made (a name typed as a new profile): a check of the name,
// never -1. Until a profile's first save it has no file, and only this tells it from a name
// that a dropped change record or a damaged names file left listed.
int MadeNameMark(const std::string& name);

// What a name being typed does with one more character. Player names and every other name typed
// in the game (through TextEntry) keep to these rules.
enum class NameCharCheck {
    TAKEN,
    // The name holds as many characters as it may.
    FULL,
    // Not a letter A to Z, a digit or a blank: a file name and the fonts could not keep it.
    NOT_KEPT
};
// The rule for one more character c in a name of <capacity> characters at most.
NameCharCheck CheckNameChar(const std::string& name, char c, int capacity);
// The one form a name keeps a letter in, the one its 3-D letters show: capitals.
char NameCharForm(char c);
// Two names a player cannot tell apart: the same but for the case of their letters (a profile
// made before names kept capitals is stored in lower case).
bool IsSameName(const std::string& a, const std::string& b);

// The stored player profiles, one name each, kept in "playernames.cfg" in the save folder with
// a value per name that nothing else reads. Screens read the file again whenever they need the
// names; every change but AddName is saved at once. A rename or a delete touches the list and
// several files of the profile, which no single write replaces together: it is written down in
// "playernames-change.cfg" before anything changes and struck out after the last file, and a
// load that finds it makes the change again to its end.
class PlayerNames
{
public:
    static constexpr int FILE_VERSION = 11;

    // Created on first use, destroyed at exit.
    static PlayerNames* Instance();

    // Replaces the list with the file's. No file, or no count in it, gives an empty list; the
    // list stops at the first missing name, the first missing value is reported and it and the
    // rest read as -1; an entry whose name is not valid is skipped with its value and reported.
    // Then a rename or a delete that was cut short is finished (reported), an entry with no
    // file that the player did not make (its value not MadeNameMark) is left out, and every
    // profile the hook finds in the save folder that the file did not name is appended; each
    // reported, and the file saved again, so no profile with files is ever lost and none
    // without is offered that nobody made.
    bool Load();
    // Load's reading, from a file opened past its version; false when its count is no count
    // (missing, negative or no number), the file then being damaged.
    bool Read(File* file);
    // Writes the whole list through a replacing save; false, after a report, when the file
    // could not be written (the old file stays).
    bool Save();

    int GetNumNames() const { return static_cast<int>(m_entries.size()); }
    // "" outside the list.
    std::string GetName(int index) const;
    // Exact bytes: upper and lower case differ.
    bool Exists(const std::string& name) const;
    // An entry IsSameName as the name.
    bool ExistsAsSameName(const std::string& name) const;
    // Appends the name the player made, with the value MadeNameMark; the caller saves.
    void AddName(const std::string& name);
    // Takes the last entry out again, as after a failed save of AddName.
    void RemoveLastName();
    // Removes every entry of the name, saves, then lets the hook remove the files. Nothing for
    // an unknown name; false when the change could not be written down or the save failed (no
    // file is touched then).
    bool RemoveName(const std::string& name);
    // The first entry of the old name takes the new one and the value -1 (MadeNameMark of the
    // new name when the player made the old one and it has no file yet), the list is saved,
    // then the hook renames the files. Nothing for an unknown old name; false when the change
    // could not be written down or the save failed (no file is touched then).
    bool RenameName(const std::string& oldName, const std::string& newName);

    void SetEditDeleteHook(GameSpecificEditDelete* hook) { m_hook = hook; }
    // Null until the game sets it.
    GameSpecificEditDelete* GetEditDeleteHook() const { return m_hook.GetPtr(); }

private:
    template <class T> friend class Singleton;
    PlayerNames() = default;
    void AddProfilesFound();
    void DropFilelessNames();

    // A rename of name to newName, or a delete of name when newName is empty.
    struct Change
    {
        std::string name;
        std::string newName;
    };
    // Writes the change down, changes and saves the list, then the files.
    bool MakeChange(const Change& change);
    // The list's side of a change; false when no entry had the name.
    bool ChangeList(const Change& change);
    // The hook's side of a change, then the record of it removed, then what a delete moved
    // aside.
    void ChangeFiles(const Change& change);
    void FinishInterruptedChange();
    // The record removed unmade; what a delete moved aside goes back.
    void DropChange();
    // The change record, read whole and verified against its checksum.
    bool ReadChange(std::string* kind, Change* change);
    // A repair the load made (a change finished or dropped, a profile listed again or left
    // out): told to the player on the screen that loads the names, on the console and in
    // "errors.txt".
    void Tell(const std::string& message);

    struct Entry
    {
        std::string name;
        int value;
    };
    std::vector<Entry> m_entries;
    RCPtr<GameSpecificEditDelete> m_hook;
};

} // namespace Tovu
