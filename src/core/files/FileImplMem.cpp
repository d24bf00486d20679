/*
 * Keeps a file's whole contents in one string, with a single position shared by reads and writes.
 * Writes append at the end wherever the position is, and OpenRead only rewinds, so bytes just
 * written can be read back through the same object.
 */
#include "core/files/FileImplMem.h"

#include <cstdint>
#include <cstring>

namespace Tovu
{

bool FileImplMem::OpenRead(const std::string&, const std::string&, bool)
{
    m_position = 0;
    return true;
}

bool FileImplMem::OpenWrite(const std::string&, const std::string&, bool, bool, bool)
{
    m_position = 0;
    return true;
}

int FileImplMem::GetBinary(int count, void* buffer)
{
    // Never negative: Seek clamps the position, reads stop at the end, and a write grows the
    // buffer by as much as it moves the position.
    const int left = static_cast<int>(m_buffer.size()) - m_position;
    const int n = count < left ? count : left;
    if (n <= 0) {
        return 0;
    }
    std::memcpy(buffer, m_buffer.data() + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

int FileImplMem::GetUntil(const char end, const int most, std::string* out)
{
    const int left = static_cast<int>(m_buffer.size()) - m_position;
    const int taken = AppendUntil(m_buffer.data() + m_position, most < left ? most : left, end, out);
    m_position += taken;
    return taken;
}

void FileImplMem::Seek(int position)
{
    const int size = static_cast<int>(m_buffer.size());
    m_position = position < 0 ? 0 : (position > size ? size : position);
}

int FileImplMem::GetSize() { return static_cast<int>(m_buffer.size()); }

bool FileImplMem::WriteBinary(const void* bytes, int count)
{
    // Positions and sizes are ints, so a write that would pass INT32_MAX is refused whole, with
    // nothing appended.
    if (count < 0 || m_buffer.size() + static_cast<size_t>(count) > static_cast<size_t>(INT32_MAX)) {
        return false;
    }
    m_buffer.append(static_cast<const char*>(bytes), static_cast<size_t>(count));
    m_position += count;
    return true;
}

bool FileImplMem::Commit() { return true; }

void FileImplMem::SetBuffer(const std::string& bytes)
{
    m_buffer = bytes;
    m_position = 0;
}

} // namespace Tovu
