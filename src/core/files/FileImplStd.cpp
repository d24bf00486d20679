/*
 * Reads and writes disk files through stdio streams laid over descriptors from OpenRegularFile. A
 * non-empty m_tmpPath marks a replacement still pending: Commit renames or removes it, and the
 * destructor discards it. WriteBinary records a failure in m_writeFailed, so Commit refuses the
 * file even if the caller ignored the result.
 */
#include "core/files/FileImplStd.h"

#include "core/files/SaveDir.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <unistd.h>

namespace Tovu
{

namespace
{

std::FILE* OpenStream(const std::string& path, const OpenFor mode, const bool ownerOnly = false)
{
    const int fd = OpenRegularFile(path, mode, ownerOnly);
    if (fd < 0) {
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes it. "wb" doesn't truncate here,
    // as fdopen leaves the contents alone; the emptying is done by O_TRUNC when the descriptor is
    // opened.
    std::FILE* const stream = ::fdopen(fd, mode == OpenFor::READ ? "rb" : (mode == OpenFor::APPEND ? "ab" : "wb"));
    if (!stream) {
        ::close(fd);
    }
    return stream;
}

} // namespace

FileImplStd::~FileImplStd()
{
    if (!m_tmpPath.empty()) {
        Discard();
    } else if (m_file) {
        std::fclose(m_file);
    }
}

bool FileImplStd::OpenRead(const std::string& directory, const std::string& name, bool)
{
    if (m_file) {
        return false;
    }
    m_path = directory + name;
    m_file = OpenStream(m_path, OpenFor::READ);
    return m_file != nullptr;
}

bool FileImplStd::OpenWrite(const std::string& directory, const std::string& name, bool,
                            bool truncate, const bool ownerOnly)
{
    if (m_file) {
        return false;
    }
    m_path = directory + name;
    // Appending works on the file itself. m_tmpPath stays empty, so Commit has nothing to rename
    // and bytes already written remain even if it fails.
    if (!truncate) {
        m_file = OpenStream(m_path, OpenFor::APPEND, ownerOnly);
        return m_file != nullptr;
    }
    const std::string tmpPath = m_path + ".tmp";
    m_file = OpenStream(tmpPath, OpenFor::REPLACE, ownerOnly);
    if (!m_file) {
        return false;
    }
    // Set only once the open has succeeded, so the destructor doesn't remove a temporary file this
    // object failed to open.
    m_tmpPath = tmpPath;
    return true;
}

int FileImplStd::GetBinary(int count, void* buffer)
{
    if (!m_file || count <= 0) {
        return 0;
    }
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(count), m_file));
}

void FileImplStd::Seek(int position)
{
    if (!m_file) {
        return;
    }
    const int size = GetSize();
    const int clamped = position < 0 ? 0 : (position > size ? size : position);
    std::fseek(m_file, clamped, SEEK_SET);
}

int FileImplStd::GetSize()
{
    if (!m_file) {
        return 0;
    }
    // The size is found by seeking to the end, so the old position is saved and restored for the
    // caller's next read.
    const long here = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_END);
    const long size = std::ftell(m_file);
    std::fseek(m_file, here < 0 ? 0 : here, SEEK_SET);
    if (size < 0) {
        return 0;
    }
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

bool FileImplStd::WriteBinary(const void* bytes, int count)
{
    if (!m_file || count < 0) {
        m_writeFailed = true;
        return false;
    }
    if (std::fwrite(bytes, 1, static_cast<size_t>(count), m_file) != static_cast<size_t>(count)) {
        m_writeFailed = true;
        return false;
    }
    return true;
}

bool FileImplStd::Commit()
{
    if (!m_file) {
        return false;
    }
    // Each call stands before "&& ok" so that it runs even after an earlier failure; the stream
    // must be closed either way. fflush has to come before fsync, which only sees bytes that have
    // left the stdio buffer.
    bool ok = !m_writeFailed;
    ok = std::fflush(m_file) == 0 && ok;
    ok = ::fsync(::fileno(m_file)) == 0 && ok;
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    if (m_tmpPath.empty()) {
        return ok;
    }
    if (ok && std::rename(m_tmpPath.c_str(), m_path.c_str()) == 0) {
        m_tmpPath.clear();
        SyncFolderOf(m_path);
        return true;
    }
    std::remove(m_tmpPath.c_str());
    m_tmpPath.clear();
    return false;
}

void FileImplStd::Discard()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    std::remove(m_tmpPath.c_str());
    m_tmpPath.clear();
}

} // namespace Tovu
