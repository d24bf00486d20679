#include "zoo/record/SaveBackups.h"

#include "core/base/ReportError.h"
#include "core/files/SaveDir.h"
#include "core/base/StringUtils.h"
#include "core/base/Timestamp.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace Tovu
{

namespace
{

namespace fs = std::filesystem;

// A hard link where the folder allows one, else a copy: either way the backup never shares
// bytes that a later save writes, since saves replace files rather than write into them.
bool LinkOrCopy(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    return CopyNoReplace(from, to);
}

bool ParseBackupName(const std::string& name, SaveBackup* backup)
{
    const std::string::size_type dash = name.find('-');
    int savedAt = 0;
    int played = 0;
    if (dash == std::string::npos || !ParseInt(name.substr(0, dash), &savedAt) ||
        !ParseInt(name.substr(dash + 1), &played) || savedAt < 0 || played < 0 ||
        name != std::to_string(savedAt) + "-" + std::to_string(played)) {
        return false;
    }
    backup->savedAt = static_cast<uint32_t>(savedAt);
    backup->playSeconds = static_cast<uint32_t>(played);
    return true;
}

// A backup goes by a rename first: a kill part way through the removal leaves a stray ".tmp"
// folder, which the next listing clears, never a backup with only one of its pair.
void RemoveBackupFolder(std::string folder)
{
    if (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    const std::string gone = folder + ".gone.tmp";
    std::error_code error;
    fs::remove_all(gone, error);
    if (::rename(folder.c_str(), gone.c_str()) == 0) {
        fs::remove_all(gone, error);
    }
}

int DayOf(const uint32_t seconds)
{
    const Timestamp at(seconds);
    return at.GetYear() * 400 + at.GetMonth() * 32 + at.GetDay();
}

// KeepBackup without the pruning. A restore keeps the pair in place under a time of its own,
// never over the backup being restored, though both were kept in the same second.
bool KeepPair(const std::string& player, const std::string& zoo, const std::string& progress, const float playSeconds,
              const bool replaceSameTime)
{
    const std::string folder = GetBackupFolder(player);
    std::error_code error;
    fs::create_directories(folder, error);
    const uint32_t played = playSeconds > 0.0f && playSeconds < 4.0e9f ? static_cast<uint32_t>(playSeconds) : 0;
    uint32_t at = Timestamp::Now().GetSeconds();
    // Two saves within a second share a time: the later one is the one kept. A restore's pair
    // is the newest, after every backup it may be listed with.
    for (const SaveBackup& kept : replaceSameTime ? std::vector<SaveBackup>() : ListBackups(player)) {
        at = std::max(at, kept.savedAt + 1);
    }
    const std::string name = std::to_string(at) + "-" + std::to_string(played);
    const std::string making = folder + name + ".tmp";
    fs::remove_all(making, error);
    if (!fs::create_directory(making, error)) {
        ReportError("Couldn't keep a backup of " + zoo + ": " + error.message());
        return false;
    }
    if (!LinkOrCopy(zoo, making + "/zoo.tovu2") || !LinkOrCopy(progress, making + "/prog.txt")) {
        ReportError("Couldn't keep a backup of " + zoo + ": " + std::strerror(errno));
        fs::remove_all(making, error);
        return false;
    }
    SyncFolderOf(making + "/zoo.tovu2");
    RemoveBackupFolder(folder + name);
    if (!RenameOver(making, folder + name)) {
        fs::remove_all(making, error);
        return false;
    }
    return true;
}

} // namespace

std::string SaveBackup::Describe() const
{
    std::string played = Timestamp(playSeconds).ToDurationString();
    Trim(&played);
    return played + " played, kept " + Timestamp(savedAt).ToString();
}

std::string GetBackupFolder(const std::string& player) { return GetSaveDir() + "backups/" + player + "/"; }

bool KeepBackup(const std::string& player, const std::string& zoo, const std::string& progress, const float playSeconds)
{
    if (!KeepPair(player, zoo, progress, playSeconds, true)) {
        return false;
    }
    PruneBackups(player);
    return true;
}

bool RestoreBackup(const std::string& player, const SaveBackup& backup, const std::string& zoo,
                   const std::string& progress, const float playSeconds)
{
    // Kept before anything is replaced, and unpruned until the chosen pair is in place, so
    // that neither pair can go before the restore is done.
    if (PathExists(zoo) && PathExists(progress) && !KeepPair(player, zoo, progress, playSeconds, false)) {
        return false;
    }
    const bool restored = PutBackupInPlace(backup, zoo, progress);
    PruneBackups(player);
    return restored;
}

std::vector<SaveBackup> ListBackups(const std::string& player)
{
    std::vector<SaveBackup> backups;
    const std::string folder = GetBackupFolder(player);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) {
            std::error_code ignored;
            fs::remove_all(entry.path(), ignored);
            continue;
        }
        SaveBackup backup;
        if (entry.is_directory(error) && ParseBackupName(name, &backup)) {
            backup.folder = folder + name + "/";
            backups.push_back(backup);
        }
    }
    std::sort(backups.begin(), backups.end(),
              [](const SaveBackup& a, const SaveBackup& b) { return a.savedAt > b.savedAt; });
    return backups;
}

void PruneBackups(const std::string& player)
{
    const std::vector<SaveBackup> backups = ListBackups(player);
    const uint32_t weekAgo = Timestamp::Now().GetSeconds() - std::min<uint32_t>(Timestamp::Now().GetSeconds(), 7u * 86400u);
    std::vector<bool> keep(backups.size(), false);
    for (size_t i = 0; i < backups.size() && i < static_cast<size_t>(NUM_NEWEST_BACKUPS); ++i) {
        keep[i] = true;
    }
    // Newest first: the last of a day's run is its first save.
    int days = 0;
    for (size_t i = 0; i < backups.size(); ++i) {
        const int day = DayOf(backups[i].savedAt);
        const bool firstOfDay = i + 1 == backups.size() || DayOf(backups[i + 1].savedAt) != day;
        if (firstOfDay && backups[i].savedAt >= weekAgo && days < NUM_DAILY_BACKUPS) {
            keep[i] = true;
            ++days;
        }
    }
    for (size_t i = 0; i < backups.size(); ++i) {
        if (!keep[i]) {
            RemoveBackupFolder(backups[i].folder);
        }
    }
}

bool PutBackupInPlace(const SaveBackup& backup, const std::string& zoo, const std::string& progress)
{
    const std::string newZoo = zoo + ".new";
    const std::string newProgress = progress + ".new";
    RemoveIfPresent(newZoo);
    RemoveIfPresent(newProgress);
    // The zoo first: a progress file beside it says the pair is whole, as a save's does.
    if (!LinkOrCopy(backup.GetZoo(), newZoo) || !LinkOrCopy(backup.GetProgress(), newProgress)) {
        ReportError("Couldn't restore the backup " + backup.folder);
        RemoveIfPresent(newZoo);
        RemoveIfPresent(newProgress);
        return false;
    }
    SyncFolderOf(newProgress);
    return RenameOver(newZoo, zoo) && RenameOver(newProgress, progress);
}

} // namespace Tovu
