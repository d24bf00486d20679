#pragma once

#include <string>
#include <vector>

namespace Tovu
{

// The player's save folder, ending in "/": the environment variable TOVU_SAVE_DIR when set,
// else the user's data folder ($XDG_DATA_HOME, else ~/.local/share) plus "Tovu Critterden",
// created with its parents (mode 0700) on the first call and kept for the run. Without either,
// the File root at the first call.
std::string GetSaveDir();
// Creates one directory (mode 0700); true when it was created.
bool MakeDir(const std::string& path);
// Moves a file to a new path without ever replacing one there. 0 when the source does not
// exist, 1 when it moved, 2 (reported) when the target exists or the move failed.
int MoveFileNoReplace(const std::string& from, const std::string& to);
// Whether anything lies at path; it writes nothing, so no console line names the path.
bool PathExists(const std::string& path);
// Removes the file at path if there is one; false, after a report, when it is still there.
bool RemoveIfPresent(const std::string& path);
// Renames from over to, replacing any file there, and syncs the folder so that the rename
// survives a crash. False, after a report, when the rename failed.
bool RenameOver(const std::string& from, const std::string& to);
// Writes the folder holding path to disk, so that a rename or removal in it survives a crash.
void SyncFolderOf(const std::string& path);
// The first of ".bad", ".bad2", ".bad3", ... that none of the paths has beside it yet: damaged
// files kept aside never replace ones kept before, and a pair kept together shares its number.
std::string FreeAsideSuffix(const std::vector<std::string>& paths);
// Most bytes of a damaged file that are kept aside: past it the rest is left out, and said so.
constexpr long long MAX_KEPT_ASIDE_BYTES = 4LL << 20;
// Copies the file at from to the new path to (never over a file there, never through a link)
// and syncs the copy and its folder; only the first MAX_KEPT_ASIDE_BYTES are copied, and
// *cut (when given) tells whether more was left out. False, after a report, when it could not
// be copied, the source being no regular file among the reasons.
bool CopyNoReplace(const std::string& from, const std::string& to, bool* cut = nullptr);
// Keeps a copy of a damaged file beside it under the first free ".bad" name, before the game
// writes the file again (CopyNoReplace, *cut likewise). The copy's path, or "" (reported) when
// it could not be made.
std::string KeepCopyAside(const std::string& path, bool* cut = nullptr);
// How a file is opened by OpenRegularFile.
enum class OpenFor { READ, REPLACE, APPEND };
// Opens path as a descriptor of a regular file, or -1. Nothing else is opened: a FIFO, a
// device or a folder would hang a read or read as empty, so it is reported ("<path> is not a
// regular file...") and left where it is. Writing never follows a symbolic link, so that no
// file outside the folder is ever made or changed through one the game did not make; REPLACE
// truncates, APPEND appends, both create the file (mode 0666 less the umask; with ownerOnly
// 0600 from its creation, and a file already there narrowed to 0600 before any write).
int OpenRegularFile(const std::string& path, OpenFor mode, bool ownerOnly = false);
// Whether something other than a regular file lies at path (a symbolic link counts as what it
// points to; a dangling one as nothing).
bool IsIrregularFile(const std::string& path);
// Takes the save folder's advisory lock for the rest of the run, so that two games never write
// one folder's files. The lock is held on the folder itself, which no file in it can stand in
// for or take away. The system drops the lock when the process ends, however it ends. False
// when another process holds it; true again for the process that does, and true (after a
// report) when the folder cannot be locked at all.
bool LockSaveDir();

} // namespace Tovu
