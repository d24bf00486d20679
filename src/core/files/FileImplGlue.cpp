/*
 * Serves one entry of the archive that GetGlueFile returned at construction. OpenRead looks the
 * name up once and keeps the entry's offset and size. After that, GetBinary and GetUntil add
 * m_position to the offset to get an archive position, and advance it by what was delivered.
 * Writing is refused.
 */
#include "core/files/FileImplGlue.h"

#include "core/base/ReportError.h"

#include <algorithm>
#include <cstdint>

namespace Tovu
{

FileImplGlue::FileImplGlue() : m_archive(GetGlueFile()) {}

bool FileImplGlue::OpenRead(const std::string&, const std::string& name, bool)
{
    if (!m_archive || !m_archive->GetSeekBase(name, &m_offset)) {
        ReportError("No such file: " + name + " in glue file: " +
                    (m_archive ? m_archive->GetName() : std::string()));
        return false;
    }
    m_name = name;
    m_size = m_archive->GetSize(name);
    m_position = 0;
    return true;
}

bool FileImplGlue::OpenWrite(const std::string&, const std::string&, bool, bool, bool) { return false; }

int FileImplGlue::GetBinary(int count, void* buffer)
{
    if (!m_archive || count <= 0 || m_name.empty()) {
        return 0;
    }
    // The subtraction can't wrap, because Seek and the reads keep m_position at or below m_size.
    // With a size of 100 and a position of 90, a request for 50 becomes 10.
    const std::uint32_t n = std::min(static_cast<std::uint32_t>(count), m_size - m_position);
    const int got = m_archive->GetBinary(m_offset + m_position, static_cast<int>(n), buffer);
    m_position += static_cast<std::uint32_t>(got);
    return got;
}

int FileImplGlue::GetUntil(const char end, const int most, std::string* out)
{
    if (!m_archive || most <= 0 || m_name.empty()) {
        return 0;
    }
    const std::uint32_t n = std::min(static_cast<std::uint32_t>(most), m_size - m_position);
    // An archive held in memory lends its bytes; one read through a stream copies no more than
    // a line's worth.
    const BinaryData block = m_archive->GetBinary(m_offset + m_position, static_cast<int>(n));
    // Only the bytes taken move the position, so the next call fetches the rest of the block
    // again.
    const int taken = AppendUntil(reinterpret_cast<const char*>(block.GetBytes()), block.GetSize(), end, out);
    m_position += static_cast<std::uint32_t>(taken);
    return taken;
}

void FileImplGlue::Seek(int position)
{
    // Negative values are caught before the cast, which would turn them into huge ones and land at
    // the end.
    m_position = position < 0 ? 0 : std::min(static_cast<std::uint32_t>(position), m_size);
}

int FileImplGlue::GetSize() { return static_cast<int>(std::min<std::uint32_t>(m_size, INT32_MAX)); }

bool FileImplGlue::WriteBinary(const void*, int) { return false; }

bool FileImplGlue::Commit() { return false; }

} // namespace Tovu
