/*
 * Loads an entire archive into m_bytes, closes the file and answers reads from memory. The base
 * class's ReadTOC parses the table by calling back into the GetBinary override here, so m_bytes
 * must be filled first. Blocks point into m_bytes, so they must not be used once this object is
 * reopened or destroyed.
 */
#include "core/files/GlueFileMem.h"

#include "core/files/File.h"
#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace Tovu
{

bool GlueFileMem::OpenGlueFile(const std::string& name, bool readOnly)
{
    // Nothing writes m_bytes back to the file, so only read-only opening is accepted.
    if (!readOnly) {
        return false;
    }
    const std::string path = File::GetRoot() + name;
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    struct stat info;
    // Positions and block sizes are ints, hence the upper limit on the file's size.
    if (!stream || ::fstat(::fileno(stream), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > INT32_MAX) {
        if (stream) {
            std::fclose(stream);
        }
        return false;
    }
    SetName(name);
    m_bytes.assign(static_cast<size_t>(info.st_size), 0);
    const size_t got = std::fread(m_bytes.data(), 1, m_bytes.size(), stream);
    std::fclose(stream);
    // After a short read only the bytes that arrived are kept, and ReadTOC checks the table
    // against that smaller size.
    if (got < m_bytes.size()) {
        ReportError("GLUEFILE: " + name + " Only read " + ToString(static_cast<unsigned>(got)) + " bytes!");
        m_bytes.resize(got);
    }
    m_position = 0;
    return ReadTOC(m_bytes.size());
}

void GlueFileMem::Seek(int position)
{
    const int size = static_cast<int>(m_bytes.size());
    m_position = position < 0 ? 0 : std::min(position, size);
}

BinaryData GlueFileMem::GetBinary(std::uint32_t position, int count)
{
    if (count <= 0 || position >= m_bytes.size()) {
        return BinaryData();
    }
    const size_t n = std::min(static_cast<size_t>(count), m_bytes.size() - position);
    return BinaryData(m_bytes.data() + position, static_cast<int>(n));
}

int GlueFileMem::GetBinary(std::uint32_t position, int count, void* destination)
{
    if (count <= 0 || position >= m_bytes.size()) {
        return 0;
    }
    const size_t n = std::min(static_cast<size_t>(count), m_bytes.size() - position);
    std::memcpy(destination, m_bytes.data() + position, n);
    return static_cast<int>(n);
}

int GlueFileMem::Read(int count, void* destination)
{
    // m_position stays between 0 and the size, so the cast keeps its value; at the end GetBinary
    // returns 0 and nothing moves.
    const int n = GetBinary(static_cast<std::uint32_t>(m_position), count, destination);
    m_position += n;
    return n;
}

} // namespace Tovu
