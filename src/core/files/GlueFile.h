#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovu
{

// A block of bytes taken out of an archive. Copies share the bytes; a block either owns them
// (freed with its last copy) or points into an archive held in memory (valid while it lives).
class BinaryData
{
public:
    BinaryData() = default;
    BinaryData(const unsigned char* bytes, int size);           // not owned
    explicit BinaryData(std::vector<unsigned char> ownedBytes);  // owned

    const unsigned char* GetBytes() const { return m_bytes; }
    int GetSize() const { return m_size; }

private:
    std::shared_ptr<const std::vector<unsigned char>> m_owned;
    const unsigned char* m_bytes = nullptr;
    int m_size = 0;
};

// The packed data archive, read through a file stream. Format (unsigned 32-bit little-endian):
// the entry count N, the table offset T, the entries' data back to back from offset 8, and at T
// N records of a name length L (below 1000), the name and the data size. Names are looked up
// without regard to ASCII case and with "\\" read as "/"; a later record of a name wins. Every
// value of the table is checked against the archive before use.
class GlueFile : public Shareable
{
public:
    GlueFile() = default;
    ~GlueFile() override;
    GlueFile(const GlueFile&) = delete;
    GlueFile& operator=(const GlueFile&) = delete;

    // Opens root + name and reads its table; false, after a console line, when the file cannot
    // be opened or its table does not fit it.
    virtual bool OpenGlueFile(const std::string& name, bool readOnly);
    // Moves the shared read position.
    virtual void Seek(int position);
    // count bytes at position as a block (fewer at the end of the archive).
    virtual BinaryData GetBinary(std::uint32_t position, int count);
    // Copies count bytes at position without moving the read position; the number delivered.
    virtual int GetBinary(std::uint32_t position, int count, void* destination);
    // Copies count bytes from the read position and advances it; the number delivered.
    virtual int Read(int count, void* destination);

    const std::string& GetName() const { return m_name; }
    // The entry's size, 0 when there is no such entry.
    std::uint32_t GetSize(const std::string& entryName) const;
    // The entry's data offset; false when there is no such entry.
    bool GetSeekBase(const std::string& entryName, std::uint32_t* offset) const;
    // The names as lower-cased, in table order.
    const std::vector<std::string>& GetEntryNames() const { return m_names; }

    // The form in which names are compared.
    static std::string NormaliseName(const std::string& name);

protected:
    // Reads and checks the table of an archive of archiveSize bytes through GetBinary.
    bool ReadTOC(std::uint64_t archiveSize);
    void SetName(const std::string& name) { m_name = name; }

private:
    struct Entry
    {
        std::uint32_t size;
        std::uint32_t offset;
    };

    std::FILE* m_stream = nullptr;
    std::string m_name;
    std::map<std::string, Entry> m_toc;
    std::vector<std::string> m_names;
    std::uint32_t m_tableOffset = 0;
    std::uint64_t m_archiveSize = 0;
};

// The current archive, read by every File of type IMPL_DATA made while it is enabled. The given
// archive (a new GlueFile when null) replaces an earlier one and is opened read-only; the
// result is whether the archive is enabled.
bool SetGlueFile(const std::string& name, GlueFile* archive);
// Releases the current archive; later data files are read from disk.
void ReleaseGlueFile();
bool IsGlueFileEnabled();
GlueFile* GetGlueFile();

} // namespace Tovu
