#pragma once

#include <set>
#include <string>

namespace Tovu
{

class File;

// The game-wide set of item kinds (takeable type names) the player may handle, kept by the
// game's ZooSession.

// Empty for a new game.
void ClearActivatedTypes();
void SetTypeActivated(const std::string& type);
// Every kind while the demo plays.
bool IsTypeActivated(const std::string& type);
// In ascending byte order, each once.
const std::set<std::string>& GetActivatedTypes();

// The progress-file block: a count, then one name a line. Loading empties the set first; a
// count below 1 reads no names. A missing count or name is reported, false, and the names read
// before it stay.
bool LoadActivatedTypes(File* file);
bool SaveActivatedTypes(File* file);

} // namespace Tovu
