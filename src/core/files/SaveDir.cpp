/*
 * Chooses and locks the save folder, and supplies file operations that avoid overwriting or
 * opening the wrong thing. KeepCopyAside gets a free name from FreeAsideSuffix and passes it to
 * CopyNoReplace, which reads its source through OpenRegularFile. RenameOver and CopyNoReplace
 * finish with SyncFolderOf, because a new directory entry reaches the disk separately from the
 * file's bytes. The folder is chosen once, on the first GetSaveDir call, so later changes to the
 * environment have no effect.
 */
#include "core/files/SaveDir.h"

#include "core/files/File.h"
#include "core/base/ProductTitle.h"
#include "core/base/ReportError.h"
#include "platform/UserFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tovu
{

namespace
{

// A non-empty TOVU_SAVE_DIR wins, then the user's data folder, then the root. In the first two
// cases the result ends in '/', so a file name can be appended directly. If the folder can't be
// made, that is reported but the path is still returned.
std::string FindSaveDir()
{
    const char* overrideDir = std::getenv("TOVU_SAVE_DIR");
    std::string dir;
    if (overrideDir && *overrideDir) {
        dir = overrideDir;
    } else if (Os::GetUserDataFolder(&dir)) {
        dir += "/";
        dir += kProductTitle;
    } else {
        return File::GetRoot();
    }
    if (!Os::MakeFolders(dir)) {
        ReportError("Couldn't create the save folder " + dir);
    }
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

// Returns 0 when there is nothing to move, 1 when moved and 2 when the move failed. lstat looks at
// a link itself, so even a dangling one counts as something to move.
int MoveFileNoReplace(const std::string& from, const std::string& to)
{
    struct stat info;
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
    return ::lstat(path.c_str(), &info) == 0;
}

bool RemoveIfPresent(const std::string& path)
{
    // A file that was already missing counts as success, since the caller only needs the path to
    // be gone.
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
    SyncFolderOf(to);
    return true;
}

void SyncFolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    // "saves/a.dat" gives "saves" and "a.dat" gives ".". "/a.dat" needs its own case, because the
    // part before its slash is empty.
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string FreeAsideSuffix(const std::vector<std::string>& paths)
{
    // One suffix has to be free for all the paths, so that files set aside together keep matching
    // names: if only the first has a ".bad", all get ".bad2". The name is not reserved, so whoever
    // creates the file must still refuse an existing one, as CopyNoReplace does.
    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? ".bad" : ".bad" + std::to_string(n);
        bool free = true;
        for (const std::string& path : paths) {
            free = free && !PathExists(path + suffix);
        }
        if (free) {
            return suffix;
        }
    }
}

std::string KeepCopyAside(const std::string& path, bool* const cut)
{
    const std::string kept = path + FreeAsideSuffix({path});
    return CopyNoReplace(path, kept, cut) ? kept : std::string();
}

int OpenRegularFile(const std::string& path, const OpenFor mode, const bool ownerOnly)
{
    // Not blocking while it opens: a FIFO with no writer would wait for ever.
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (mode == OpenFor::READ) {
        flags |= O_RDONLY;
    } else {
        // O_NOFOLLOW applies to writing only: a link as the last part of the path is refused there
        // but followed when reading.
        flags |= O_WRONLY | O_CREAT | O_NOFOLLOW | (mode == OpenFor::APPEND ? O_APPEND : O_TRUNC);
    }
    const int fd = ::open(path.c_str(), flags, ownerOnly ? 0600 : 0666);
    if (fd < 0) {
        // These stand for a link met under O_NOFOLLOW, a directory opened for writing, and a FIFO
        // with no reader. Other errors, such as a missing file, return -1 without a report.
        if (errno == ELOOP || errno == EISDIR || errno == ENXIO) {
            ReportError(path + " is not a regular file: it was not opened and is left where it is");
        }
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        ReportError(path + " is not a regular file: it was not opened and is left where it is");
        return -1;
    }
    // The mode given to open counts only when the file is created, so an existing file with 0644
    // has to be narrowed here.
    if (ownerOnly && (info.st_mode & 0777) != 0600 && ::fchmod(fd, 0600) != 0) {
        ReportError("Couldn't make " + path + " readable by its owner alone: " + std::strerror(errno));
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool IsIrregularFile(const std::string& path)
{
    struct stat info;
    // stat follows links, so a link to a regular file gives false, as does a missing path.
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool CopyNoReplace(const std::string& from, const std::string& to, bool* cut)
{
    const int in = OpenRegularFile(from, OpenFor::READ);
    if (in < 0) {
        ReportError("Couldn't copy " + from + " to " + to + ": it could not be read");
        return false;
    }
    // O_EXCL makes creation fail if the name exists, so nothing is overwritten even if it was
    // taken after the caller looked.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        ReportError("Couldn't copy " + from + " to " + to + ": " + std::strerror(errno));
        ::close(in);
        return false;
    }
    // A damaged file may be huge or sparse: what is kept of it is bounded.
    std::vector<char> buffer(1 << 16);
    long long copied = 0;
    bool ok = true;
    while (ok && copied < MAX_KEPT_ASIDE_BYTES) {
        const long long want = std::min<long long>(static_cast<long long>(buffer.size()), MAX_KEPT_ASIDE_BYTES - copied);
        const ssize_t got = ::read(in, buffer.data(), static_cast<size_t>(want));
        if (got <= 0) {
            // Zero is the normal end of the file; a negative result is a read error and fails the
            // copy.
            ok = got == 0;
            break;
        }
        ok = ::write(out, buffer.data(), static_cast<size_t>(got)) == got;
        copied += got;
    }
    char probe = 0;
    // Reading one more byte tells a file cut at the limit from one that is exactly that long.
    const bool more = ok && copied >= MAX_KEPT_ASIDE_BYTES && ::read(in, &probe, 1) == 1;
    ::close(in);
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    if (!ok) {
        ReportError("Couldn't copy " + from + " to " + to + ": " + std::strerror(errno));
        // A partial copy is removed, so it can't be mistaken for a complete one.
        std::remove(to.c_str());
        return false;
    }
    SyncFolderOf(to);
    if (cut) {
        *cut = more;
    }
    return true;
}

bool LockSaveDir()
{
    // Kept open for the run: the lock lives as long as this descriptor.
    static int lockFd = -1;
    // A second flock through a new descriptor would conflict with the lock this process already
    // holds, so later calls stop here.
    if (lockFd >= 0) {
        return true;
    }
    const std::string path = GetSaveDir();
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        ReportError("Couldn't open " + path + ": " + std::strerror(errno));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        if (!held) {
            ReportError("Couldn't lock " + path + ": " + std::strerror(errno));
        }
        // False means only that the lock is held elsewhere. Other failures are reported and return
        // true, so the caller can carry on without a lock; lockFd stays unset and a later call
        // tries again.
        return !held;
    }
    lockFd = fd;
    return true;
}

} // namespace Tovu
