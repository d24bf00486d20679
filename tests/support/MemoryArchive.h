#pragma once

#include "core/files/GlueFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Header only: the fuzz targets, which link no test library, use it too.
namespace TovuTest
{

inline void WriteLe32(std::string* out, const std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<char>(value >> (8 * i) & 0xff));
    }
}

// The bytes of a glue archive holding the entries (name, bytes) in the given order: the entry
// count, the table offset, the entries' bytes back to back, then per entry its name length, name
// and size.
inline std::string ArchiveBytes(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string data;
    std::string table;
    for (const auto& [name, bytes] : entries) {
        data += bytes;
        WriteLe32(&table, static_cast<std::uint32_t>(name.size()));
        table += name;
        WriteLe32(&table, static_cast<std::uint32_t>(bytes.size()));
    }
    std::string archive;
    WriteLe32(&archive, static_cast<std::uint32_t>(entries.size()));
    WriteLe32(&archive, static_cast<std::uint32_t>(8 + data.size()));
    return archive + data + table;
}

// An archive served from bytes in memory instead of a file.
class MemoryArchive : public Tovu::GlueFile
{
public:
    explicit MemoryArchive(std::string bytes) : m_bytes(std::move(bytes)) {}

    bool OpenGlueFile(const std::string& name, bool) override
    {
        SetName(name);
        return ReadTOC(m_bytes.size());
    }
    int GetBinary(std::uint32_t position, int count, void* destination) override
    {
        if (count <= 0 || position >= m_bytes.size()) {
            return 0;
        }
        const size_t n = std::min(static_cast<size_t>(count), m_bytes.size() - position);
        std::memcpy(destination, m_bytes.data() + position, n);
        return static_cast<int>(n);
    }

private:
    std::string m_bytes;
};

} // namespace TovuTest
