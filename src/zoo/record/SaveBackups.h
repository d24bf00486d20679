#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tovu
{

// Earlier saves of a player's zoo and progress, kept so that a save that goes wrong, or one the
// player regrets, can be stepped back from. Each save keeps the pair it replaces, as hard
// links (no copy of the bytes) in a folder of its own, "backups/<player>/<saved at>-<seconds
// played>" under the save folder, made whole under a ".tmp" name and then renamed, so that a
// kill leaves either the whole pair or none. Kept: the three newest, and the first of each of
// the last seven days; the rest are removed as new ones come, so at most ten pairs are kept.
// Nothing is written or read through a symbolic link (or anything but a folder) in place of
// "backups", "backups/<player>" or a backup's folder: such an entry is told once a run and left
// where it is, and the saves go on without backups.
struct SaveBackup
{
    std::string player;
    std::string name;       // the backup folder's own name
    std::string folder;     // the backup's folder, ending in "/"
    int64_t savedAt = 0;    // when the pair it holds was replaced and kept, in the Timestamp's seconds
    int64_t playSeconds = 0;
    std::string GetZoo() const { return folder + "zoo.tovu2"; }
    std::string GetProgress() const { return folder + "prog.txt"; }
    // "<time played> played, kept <date and time>" for the player.
    std::string Describe() const;
};

constexpr int NUM_NEWEST_BACKUPS = 3;
constexpr int NUM_DAILY_BACKUPS = 7;

// The player's backups folder, ending in "/".
std::string GetBackupFolder(const std::string& player);
// Whether "backups" in the save folder is something other than a folder (a link among others),
// told once: nothing of the game goes through it.
bool IsBackupsFolderRefused();
// Moves the player's backups to those of the new name, never over backups there. False, after
// a report, when it could not (the backups then stay with the old name).
bool MoveBackups(const std::string& player, const std::string& newName);
// Keeps the pair as a backup of the player, the play time it holds given, then prunes. False,
// after a report, when it could not be kept (the save goes on: a backup is never worth a save).
bool KeepBackup(const std::string& player, const std::string& zoo, const std::string& progress, float playSeconds);
// Newest first; stray half-made backups are removed on the way.
std::vector<SaveBackup> ListBackups(const std::string& player);
// Removes what is neither among the newest three nor the first of one of the last seven days.
void PruneBackups(const std::string& player);
// The player's choice of an earlier save: the pair in place (zoo and progress, when there is
// one) is kept as a backup first, the play time it holds given, then the backup's pair is put
// in place, then the backups are pruned. False, after a report, when either step failed: the
// pair in place then stays, and is not lost either way.
bool RestoreBackup(const std::string& player, const SaveBackup& backup, const std::string& zoo,
                   const std::string& progress, float playSeconds);
// Puts the backup's pair in place of zoo and progress through "<file>.new", as a save would,
// so that a kill part way is finished by the next load; no ".new" name is left once both are in
// place. False, after a report, when it could not be done (the pair in place is then as it was).
bool PutBackupInPlace(const SaveBackup& backup, const std::string& zoo, const std::string& progress);

} // namespace Tovu
