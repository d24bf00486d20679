#pragma once

#include <mutex>
#include <string>

namespace Tovu
{

// Asks for a checkpoint of the SQLite database at path: its log is copied into the database
// file and both are synced to the disk on a thread of the process's own, with a connection of
// its own, so that no serving thread waits for the disk. The bulk is copied while writers go
// on; what they added meanwhile is copied holding writers (the process's lock on its writers),
// so that the log is copied whole and the next writer starts it again from its beginning.
// Returns at once; asks for the same database before its checkpoint starts are answered by it.
void AskForCheckpoint(const std::string& path, std::mutex* writers);

} // namespace Tovu
