#pragma once

#include "core/base/RCPtr.h"

#include <string>

namespace Tovu
{

class LevelFactorySimple;

// A zoo that another player uploaded comes from outside the program: it is read whole into a
// factory of its own before anything of the running program is replaced, and every file it
// names must lie inside the data folder.

// Workers a downloaded zoo may hold.
constexpr int kMaxDownloadedWorkers = 4096;

// Reads the level text into a detached factory without building it: the factory when the text is
// UTF-8 with no control byte but tab and line ends, of a version the game writes, every worker
// reads and none is left out, there are at most kMaxDownloadedWorkers, every room file it names is
// a room of the data folder, every pet is in one of its stages and of a size a pet grows to, and
// it has a room and an avatar for the player; null otherwise, with a console line. The one test
// of a zoo from outside: the game's download and the online server's upload both pass through it.
// A room file passed once is not read again under the same data root, for as long as the
// program runs: the data folder does not change under it.
RCPtr<LevelFactorySimple> ReadDownloadedZoo(const std::string& levelText);
// ReadDownloadedZoo found it whole.
bool CheckDownloadedZoo(const std::string& levelText);

// Checks the zoo, then builds it as the current level and plays it at once under a record
// "game over" that is never saved, which becomes the only player, as a visit (without its
// tutorial's steps), the hint box saying whose zoo it is (the list's label, "<name>'s zoo").
// False after "Failed to load level." when it does not check or build; the player records and
// the state stay as they were.
bool PlayDownloadedZoo(const std::string& levelText, const std::string& label = std::string());

} // namespace Tovu
