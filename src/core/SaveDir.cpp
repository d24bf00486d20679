/*
 * Settles the save folder once per run and wraps the POSIX calls that test, move and remove files.
 * Paths are used as given, except in FileSize, which puts the File root in front. RenameOver
 * replaces its target where MoveFileNoReplace refuses to.
 */
#include "core/SaveDir.h"

#include "core/File.h"
#include "core/ProductTitle.h"
#include "core/ReportError.h"
#include "platform/UserFolder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tovu
{

namespace
{

std::string FindSaveDir()
{
    const char* overrideDir = std::getenv("TOVU_SAVE_DIR");
    std::string dir;
    // A variable that is set but empty counts as unset.
    if (overrideDir && *overrideDir) {
        dir = overrideDir;
    } else if (Os::GetUserDataFolder(&dir)) {
        dir += "/";
        dir += kProductTitle;
    } else {
        return File::GetRoot();
    }
    // A failure is only reported: the path is returned all the same.
    if (!Os::MakeFolders(dir)) {
        ReportError("Couldn't create the save folder " + dir);
    }
    // dir cannot be empty here, so back() is valid: the override was checked and the other branch
    // appended to it.
    if (dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

} // namespace

std::string GetSaveDir()
{
    // Never destroyed: the Engine's error log may still ask for it while exit handlers run.
    static const std::string* const saveDir = new std::string(FindSaveDir());
    return *saveDir;
}

bool MakeDir(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }

bool FileExists(const std::string& path)
{
    struct stat info;
    const bool exists = ::stat(path.c_str(), &info) == 0;
    ReportError("**FILE EXISTS: " + path + ": " + (exists ? "YES" : "NO") + "**");
    return exists;
}

int RemoveFile(const std::string& path)
{
    if (!FileExists(path)) {
        return 0;
    }
    // The result is not looked at; the second FileExists decides between 1 and 2.
    std::remove(path.c_str());
    return FileExists(path) ? 2 : 1;
}

int MoveFileNoReplace(const std::string& from, const std::string& to)
{
    struct stat info;
    // lstat looks at a symbolic link itself, so a link whose target is gone can still be moved.
    if (::lstat(from.c_str(), &info) != 0) {
        return 0;
    }
    // Checked and moved in one step: a plain rename would overwrite a file of the new name.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        ReportError("Couldn't move " + from + " to " + to + ": " + std::strerror(errno));
        return 2;
    }
    return 1;
}

bool PathExists(const std::string& path)
{
    struct stat info;
    // Unlike FileExists, this counts a dangling symbolic link as present, and it prints nothing.
    return ::lstat(path.c_str(), &info) == 0;
}

bool RemoveIfPresent(const std::string& path)
{
    // A path that was already gone is a success, since the caller wants it absent.
    if (std::remove(path.c_str()) == 0 || errno == ENOENT) {
        return true;
    }
    ReportError("Couldn't remove " + path + ": " + std::strerror(errno));
    return false;
}

bool RenameOver(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        ReportError("Couldn't move " + from + " to " + to + ": " + std::strerror(errno));
        return false;
    }
    // The new name is an entry in the folder, so the folder itself is synced to get the rename
    // onto the disk.
    SyncFolderOf(to);
    return true;
}

void SyncFolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    // "a/b.cfg" gives "a", "/b.cfg" gives "/" and "b.cfg" gives ".".
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // Best effort: a folder that cannot be opened is passed over without a report.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int FileSize(const std::string& name)
{
    struct stat info;
    // A folder or device also answers 0.
    if (::stat((File::GetRoot() + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return 0;
    }
    return info.st_size > INT_MAX ? 0 : static_cast<int>(info.st_size);
}

} // namespace Tovu
