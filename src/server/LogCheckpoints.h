#pragma once

#include <string>

namespace Tovu
{

// Asks for a passive checkpoint of the SQLite database at path: its log is copied into the
// database file and both are synced to the disk on a thread of the process's own, with a
// connection of its own, so that no serving thread waits for the disk. Returns at once; asks
// for the same database before its checkpoint starts are answered by that one.
void AskForCheckpoint(const std::string& path);

} // namespace Tovu
