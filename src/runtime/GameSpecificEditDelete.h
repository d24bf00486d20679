#pragma once

#include "core/base/Shareable.h"

#include <string>
#include <vector>

namespace Tovu
{

// What the game does with a profile's own files when its name changes or goes. The player-name
// list calls it after the list itself was saved, and again from a load when a kill cut the
// change short, so a rename or a delete must finish what an earlier one of the same names left;
// names reaching it are valid player names, yet an implementation that builds paths from them
// checks them again.
class GameSpecificEditDelete : public Shareable
{
public:
    ~GameSpecificEditDelete() override = default;

    // The profile's files take the new name; none of them replaces a file already there.
    virtual void OnRename(const std::string& oldName, const std::string& newName) = 0;
    // The profile's files are moved aside, not removed: until its record is done a kill may
    // still leave the delete to be dropped, and then they go back (RestoreDeleted).
    virtual void OnDelete(const std::string& name) = 0;
    // What deletes moved aside is removed: their records are done.
    virtual void RemoveDeleted() = 0;
    // What deletes moved aside goes back in place, never over a file there: the record of the
    // delete was dropped, so the profile stays.
    virtual void RestoreDeleted() = 0;
    // Whether any file of a profile of this name lies in the save folder, counting those a
    // delete not yet done moved aside.
    virtual bool HasFiles(const std::string& name) = 0;
    // The names of every profile whose files lie in the save folder, in byte order: the
    // player-name list offers each, whatever its own file has become.
    virtual std::vector<std::string> FindProfiles() = 0;
};

} // namespace Tovu
