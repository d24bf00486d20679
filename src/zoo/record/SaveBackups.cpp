#include "zoo/record/SaveBackups.h"

#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"
#include "core/base/Timestamp.h"
#include "core/files/SaveDir.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Tovu
{

namespace
{

// A folder held open, closed with its scope. Each step below the save folder is opened from the
// one above it and never through a link, so that a link put in place of one cannot lead a write
// out of the save folder, not even one swapped in while a save runs.
class OpenFolder
{
public:
    explicit OpenFolder(const int fd = -1) : m_fd(fd) {}
    ~OpenFolder()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    OpenFolder(OpenFolder&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    OpenFolder& operator=(OpenFolder&&) = delete;
    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr const char* kZoo = "zoo.tovu2";
constexpr const char* kProgress = "prog.txt";
constexpr const char* kMaking = ".tmp";

bool IsOneName(const std::string& name) { return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos; }

// Every save would say it again: each thing found in the place of a folder is told once a
// run (another put there later is told again).
void TellRefused(const std::string& path)
{
    static std::set<std::string> told;
    struct stat info = {};
    ::lstat(path.c_str(), &info);
    const std::string which = path + "\n" + std::to_string(info.st_ino) + "\n" + std::to_string(info.st_ctim.tv_sec) +
                              "." + std::to_string(info.st_ctim.tv_nsec);
    if (told.insert(which).second) {
        ReportError(path + " is a link or a file, not a folder the game made: no backup is kept in it or read from "
                           "it, the saves go on without one, and it is left as it is");
    }
}

// The folder name inside the open folder at, made first when asked; nothing else in its place.
OpenFolder OpenInside(const OpenFolder& at, const std::string& path, const std::string& name, const bool make)
{
    if (!at || !IsOneName(name)) {
        return OpenFolder();
    }
    if (make && ::mkdirat(at.Get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
        ReportError("Couldn't make " + path + ": " + std::strerror(errno));
        return OpenFolder();
    }
    OpenFolder folder(::openat(at.Get(), name.c_str(), kFolderFlags));
    if (!folder && (errno == ELOOP || errno == ENOTDIR)) {
        TellRefused(path);
    }
    return folder;
}

OpenFolder OpenBackupsOfAll(const bool make)
{
    const std::string save = GetSaveDir();
    const OpenFolder saveFolder(::open(save.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return OpenInside(saveFolder, save + "backups", "backups", make);
}

// "backups/<player>" of the save folder.
OpenFolder OpenPlayersBackups(const std::string& player, const bool make)
{
    std::string path = GetBackupFolder(player);
    path.pop_back();
    return OpenInside(OpenBackupsOfAll(make), path, player, make);
}

// The path the system resolves through the open folder itself, for the calls that take paths.
std::string PathInside(const int at, const std::string& name)
{
    return at == AT_FDCWD ? name : "/proc/self/fd/" + std::to_string(at) + "/" + name;
}

std::vector<std::string> NamesIn(const OpenFolder& folder)
{
    std::vector<std::string> names;
    const int fd = folder ? ::dup(folder.Get()) : -1;
    DIR* const dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) {
            ::close(fd);
        }
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

// Removes name in the folder with all it holds; a link is removed, never what it points to.
void RemoveInside(const int at, const std::string& name, const int depth = 0)
{
    if (::unlinkat(at, name.c_str(), 0) == 0 || errno == ENOENT) {
        return;
    }
    OpenFolder folder(::openat(at, name.c_str(), kFolderFlags));
    // A backup holds two files: deeper than this is no folder of the game's.
    if (!folder || depth > 2) {
        return;
    }
    for (const std::string& inside : NamesIn(folder)) {
        RemoveInside(folder.Get(), inside, depth + 1);
    }
    ::unlinkat(at, name.c_str(), AT_REMOVEDIR);
}

// A hard link where the folder allows one, else a copy: either way the backup never shares
// bytes that a later save writes, since saves replace files rather than write into them. Only a
// regular file is taken: a link, a FIFO or a folder would not load once in place. An ownerOnly
// file is linked only when no one else may read it already, else copied (mode 0600), so a
// progress file left readable by an older version never lives on in a backup or a restore.
bool LinkOrCopy(const int fromAt, const std::string& from, const int toAt, const std::string& to,
                const bool ownerOnly)
{
    struct stat info;
    if (::fstatat(fromAt, from.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return false;
    }
    if ((!ownerOnly || (info.st_mode & 077) == 0) && ::linkat(fromAt, from.c_str(), toAt, to.c_str(), 0) == 0) {
        return true;
    }
    return CopyNoReplace(PathInside(fromAt, from), PathInside(toAt, to));
}

bool ParseSeconds(const std::string& text, int64_t* value)
{
    const char* end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(text.data(), end, *value);
    return !text.empty() && text[0] != '-' && r.ec == std::errc() && r.ptr == end &&
           (text.size() == 1 || text[0] != '0');
}

bool ParseBackupName(const std::string& name, SaveBackup* backup)
{
    const std::string::size_type dash = name.find('-');
    return dash != std::string::npos && ParseSeconds(name.substr(0, dash), &backup->savedAt) &&
           ParseSeconds(name.substr(dash + 1), &backup->playSeconds);
}

// A backup goes by a rename first: a kill part way through the removal leaves a stray ".tmp"
// folder, which the next listing clears, never a backup with only one of its pair.
void RemoveBackupFolder(const OpenFolder& folder, const std::string& name)
{
    const std::string gone = name + ".gone" + kMaking;
    RemoveInside(folder.Get(), gone);
    if (::renameat(folder.Get(), name.c_str(), folder.Get(), gone.c_str()) == 0) {
        RemoveInside(folder.Get(), gone);
    }
}

int DayOf(const int64_t seconds)
{
    const Timestamp at(seconds);
    return at.GetYear() * 400 + at.GetMonth() * 32 + at.GetDay();
}

// KeepBackup without the pruning. A restore keeps the pair in place under a time of its own,
// never over the backup being restored, though both were kept in the same second.
bool KeepPair(const std::string& player, const std::string& zoo, const std::string& progress, const float playSeconds,
              const bool replaceSameTime)
{
    const OpenFolder folder = OpenPlayersBackups(player, true);
    if (!folder) {
        return false;
    }
    const int64_t played = playSeconds > 0.0f && playSeconds < 4.0e9f ? static_cast<int64_t>(playSeconds) : 0;
    int64_t at = Timestamp::Now().GetSeconds();
    // Two saves within a second share a time: the later one is the one kept. A restore's pair
    // is the newest, after every backup it may be listed with.
    for (const SaveBackup& kept : replaceSameTime ? std::vector<SaveBackup>() : ListBackups(player)) {
        at = std::max(at, kept.savedAt + 1);
    }
    const std::string name = std::to_string(at) + "-" + std::to_string(played);
    const std::string making = name + kMaking;
    const std::string where = GetBackupFolder(player) + making;
    RemoveInside(folder.Get(), making);
    if (::mkdirat(folder.Get(), making.c_str(), 0700) != 0) {
        ReportError("Couldn't keep a backup of " + zoo + " in " + where + ": " + std::strerror(errno));
        return false;
    }
    const OpenFolder made = OpenInside(folder, where, making, false);
    if (!made || !LinkOrCopy(AT_FDCWD, zoo, made.Get(), kZoo, false) ||
        !LinkOrCopy(AT_FDCWD, progress, made.Get(), kProgress, true)) {
        ReportError("Couldn't keep a backup of " + zoo + " in " + where + ": " + std::strerror(errno));
        RemoveInside(folder.Get(), making);
        return false;
    }
    ::fsync(made.Get());
    RemoveBackupFolder(folder, name);
    if (::renameat(folder.Get(), making.c_str(), folder.Get(), name.c_str()) != 0) {
        ReportError("Couldn't keep a backup of " + zoo + " as " + GetBackupFolder(player) + name + ": " + std::strerror(errno));
        RemoveInside(folder.Get(), making);
        return false;
    }
    // The pair kept earlier in this second, under another play time, goes once this one is in.
    for (const SaveBackup& kept : replaceSameTime ? ListBackups(player) : std::vector<SaveBackup>()) {
        if (kept.savedAt == at && kept.name != name) {
            RemoveBackupFolder(folder, kept.name);
        }
    }
    ::fsync(folder.Get());
    return true;
}

std::vector<SaveBackup> ListBackupsIn(const OpenFolder& folder, const std::string& player)
{
    std::vector<SaveBackup> backups;
    for (const std::string& name : NamesIn(folder)) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, kMaking) == 0) {
            RemoveInside(folder.Get(), name);
            continue;
        }
        SaveBackup backup;
        struct stat info;
        if (!ParseBackupName(name, &backup) || ::fstatat(folder.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            TellRefused(GetBackupFolder(player) + name);
            continue;
        }
        backup.player = player;
        backup.name = name;
        backup.folder = GetBackupFolder(player) + name + "/";
        backups.push_back(backup);
    }
    std::sort(backups.begin(), backups.end(),
              [](const SaveBackup& a, const SaveBackup& b) { return a.savedAt > b.savedAt; });
    return backups;
}

} // namespace

std::string SaveBackup::Describe() const
{
    std::string played = Timestamp(playSeconds).ToDurationString();
    Trim(&played);
    return played + " played, kept " + Timestamp(savedAt).ToString();
}

std::string GetBackupFolder(const std::string& player) { return GetSaveDir() + "backups/" + player + "/"; }

bool IsBackupsFolderRefused()
{
    const std::string path = GetSaveDir() + "backups";
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return false;
    }
    TellRefused(path);
    return true;
}

bool MoveBackups(const std::string& player, const std::string& newName)
{
    const OpenFolder all = OpenBackupsOfAll(false);
    struct stat info;
    if (!all || !IsOneName(player) || !IsOneName(newName) ||
        ::fstatat(all.Get(), player.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return true;
    }
    if (::renameat2(all.Get(), player.c_str(), all.Get(), newName.c_str(), RENAME_NOREPLACE) != 0) {
        ReportError("Couldn't move the backups of " + player + " to " + GetBackupFolder(newName) + ": " +
                    std::strerror(errno));
        return false;
    }
    ::fsync(all.Get());
    return true;
}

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

std::vector<SaveBackup> ListBackups(const std::string& player) { return ListBackupsIn(OpenPlayersBackups(player, false), player); }

void PruneBackups(const std::string& player)
{
    const OpenFolder folder = OpenPlayersBackups(player, false);
    const std::vector<SaveBackup> backups = ListBackupsIn(folder, player);
    const int64_t weekAgo = Timestamp::Now().GetSeconds() - 7 * 86400;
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
            RemoveBackupFolder(folder, backups[i].name);
        }
    }
}

bool PutBackupInPlace(const SaveBackup& backup, const std::string& zoo, const std::string& progress)
{
    const std::string newZoo = zoo + ".new";
    const std::string newProgress = progress + ".new";
    RemoveIfPresent(newZoo);
    RemoveIfPresent(newProgress);
    const OpenFolder kept = OpenInside(OpenPlayersBackups(backup.player, false), backup.folder, backup.name, false);
    // The zoo first: a progress file beside it says the pair is whole, as a save's does.
    if (!kept || !LinkOrCopy(kept.Get(), kZoo, AT_FDCWD, newZoo, false) ||
        !LinkOrCopy(kept.Get(), kProgress, AT_FDCWD, newProgress, true)) {
        ReportError("Couldn't restore the backup " + backup.folder);
        RemoveIfPresent(newZoo);
        RemoveIfPresent(newProgress);
        return false;
    }
    SyncFolderOf(newProgress);
    if (!RenameOver(newZoo, zoo) || !RenameOver(newProgress, progress)) {
        return false;
    }
    // A rename onto another link of the same file leaves both names: so does a pair put back a
    // second time, which its ".new" names must not outlive.
    RemoveIfPresent(newZoo);
    RemoveIfPresent(newProgress);
    return true;
}

} // namespace Tovu
