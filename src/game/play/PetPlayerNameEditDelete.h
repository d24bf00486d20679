#pragma once

#include "runtime/GameSpecificEditDelete.h"

#include <string>
#include <vector>

namespace Tovu
{

// The game's side of renaming and deleting a profile: its zoo file, the zoo's compact form and
// its progress file in the save folder move or go with the name; its pictures stay. A name that
// is not a valid player name is refused with a report before any path is built.
class PetPlayerNameEditDelete : public GameSpecificEditDelete
{
public:
    // A cut-off save of the old name finished, then each file that exists moves to the new name,
    // never over a file already there.
    void OnRename(const std::string& oldName, const std::string& newName) override;
    // A cut-off save of the name finished, then each of the three files and the backups moved
    // into "deleting/<name>/" in the save folder.
    void OnDelete(const std::string& name) override;
    // "deleting/" and all it holds removed.
    void RemoveDeleted() override;
    // Each profile's files in "deleting/" moved back, never over a file there.
    void RestoreDeleted() override;
    // Whether any of the three files of the name exists, in place or in "deleting/<name>/".
    bool HasFiles(const std::string& name) override;
    // Each valid name with a zoo, a compact zoo or a progress file in the save folder.
    std::vector<std::string> FindProfiles() override;

    // The three file names of a profile, in the order they move; empty, after a report, for a
    // name that is not valid.
    static std::vector<std::string> GetFileNames(const std::string& name);
};

} // namespace Tovu
