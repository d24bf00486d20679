#pragma once

#include <string>

namespace Tovu
{

// The player's save folder, ending in "/": the environment variable TOVU_SAVE_DIR when set,
// else the user's data folder ($XDG_DATA_HOME, else ~/.local/share) plus "Tovu Critterden",
// created with its parents (mode 0700) on the first call and kept for the run. Without either,
// the File root at the first call.
std::string GetSaveDir();
// Creates one directory (mode 0700); true when it was created.
bool MakeDir(const std::string& path);
// Whether path exists; also writes "**FILE EXISTS: <path>: YES**" (or NO) to the console.
bool FileExists(const std::string& path);
// 0 when the file does not exist, else deletes it: 1 when it is gone, 2 when it is still there.
int RemoveFile(const std::string& path);
// Moves a file to a new path without ever replacing one there. 0 when the source does not
// exist, 1 when it moved, 2 (reported) when the target exists or the move failed.
int MoveFileNoReplace(const std::string& from, const std::string& to);
// The size in bytes of File root + name, 0 when it does not exist (or exceeds int).
int FileSize(const std::string& name);

} // namespace Tovu
