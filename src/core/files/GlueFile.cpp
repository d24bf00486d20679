/*
 * Opens a packed archive, loads its table into a map from normalised name to size and offset, and
 * hands out ranges of its bytes. OpenGlueFile calls ReadTOC, which reads through the virtual
 * GetBinary, so a derived class that holds its bytes elsewhere gets the same checks. Seek and Read
 * share the stream's position, while the GetBinary calls put it back. SetGlueFile installs one
 * archive as the current one, and GetGlueFile returns it only if its open succeeded.
 */
#include "core/files/GlueFile.h"

#include "core/files/File.h"
#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace Tovu
{

namespace
{

constexpr std::uint32_t kMaxNameLength = 999;

RCPtr<GlueFile>& CurrentArchive()
{
    static RCPtr<GlueFile> archive;
    return archive;
}

bool& ArchiveEnabled()
{
    static bool enabled = false;
    return enabled;
}

} // namespace

BinaryData::BinaryData(const unsigned char* bytes, int size) : m_bytes(bytes), m_size(size) {}

// m_owned must stay declared before m_bytes and m_size: members are initialised in declaration
// order, and both are taken from it. Copies share the vector, so m_bytes stays valid in each of
// them.
BinaryData::BinaryData(std::vector<unsigned char> ownedBytes)
    : m_owned(std::make_shared<const std::vector<unsigned char>>(std::move(ownedBytes))),
      m_bytes(m_owned->data()), m_size(static_cast<int>(m_owned->size()))
{
}

GlueFile::~GlueFile()
{
    if (m_stream) {
        std::fclose(m_stream);
    }
}

// Both the table's names and the names looked up pass through here, so they meet in one form:
// "Data\Level.TXT" becomes "data/level.txt".
std::string GlueFile::NormaliseName(const std::string& name)
{
    std::string result = ToLower(name);
    for (char& c : result) {
        if (c == '\\') {
            c = '/';
        }
    }
    return result;
}

bool GlueFile::OpenGlueFile(const std::string& name, bool readOnly)
{
    if (m_stream) {
        std::fclose(m_stream);
    }
    const std::string path = File::GetRoot() + name;
    m_stream = std::fopen(path.c_str(), readOnly ? "rb" : "r+b");
    struct stat info;
    // The check is made on the open stream, so the type and size belong to the very file that will
    // be read. fopen alone isn't enough, since it can open a directory for reading.
    if (!m_stream || ::fstat(::fileno(m_stream), &info) != 0 || !S_ISREG(info.st_mode)) {
        if (m_stream) {
            std::fclose(m_stream);
            m_stream = nullptr;
        }
        return false;
    }
    m_name = name;
    return ReadTOC(static_cast<std::uint64_t>(info.st_size));
}

void GlueFile::Seek(int position)
{
    if (m_stream) {
        const std::uint64_t clamped = position < 0 ? 0 : static_cast<std::uint64_t>(position);
        std::fseek(m_stream, static_cast<long>(clamped > m_archiveSize ? m_archiveSize : clamped), SEEK_SET);
    }
}

BinaryData GlueFile::GetBinary(std::uint32_t position, int count)
{
    // The count is cut to what the archive holds before memory is reserved: at position 990 of
    // 1000 bytes, a count of 64 reserves 10. A position at or past the end gives an empty block.
    std::vector<unsigned char> bytes(count > 0 && position < m_archiveSize
                                         ? static_cast<size_t>(std::min<std::uint64_t>(
                                               static_cast<std::uint64_t>(count), m_archiveSize - position))
                                         : 0);
    const int got = GetBinary(position, static_cast<int>(bytes.size()), bytes.data());
    bytes.resize(static_cast<size_t>(got));
    return BinaryData(std::move(bytes));
}

int GlueFile::GetBinary(std::uint32_t position, int count, void* destination)
{
    if (!m_stream || count <= 0 || position >= m_archiveSize) {
        return 0;
    }
    // The position is saved and put back, so a caller in the middle of a run of Read calls isn't
    // disturbed.
    const long saved = std::ftell(m_stream);
    std::fseek(m_stream, static_cast<long>(position), SEEK_SET);
    const std::uint64_t left = m_archiveSize - position;
    const size_t n = static_cast<size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(count), left));
    const size_t got = std::fread(destination, 1, n, m_stream);
    std::fseek(m_stream, saved < 0 ? 0 : saved, SEEK_SET);
    return static_cast<int>(got);
}

int GlueFile::Read(int count, void* destination)
{
    if (!m_stream || count <= 0) {
        return 0;
    }
    return static_cast<int>(std::fread(destination, 1, static_cast<size_t>(count), m_stream));
}

std::uint32_t GlueFile::GetSize(const std::string& entryName) const
{
    const auto it = m_toc.find(NormaliseName(entryName));
    return it == m_toc.end() ? 0 : it->second.size;
}

bool GlueFile::GetSeekBase(const std::string& entryName, std::uint32_t* offset) const
{
    const auto it = m_toc.find(NormaliseName(entryName));
    if (it == m_toc.end()) {
        return false;
    }
    *offset = it->second.offset;
    return true;
}

bool GlueFile::ReadTOC(std::uint64_t archiveSize)
{
    m_toc.clear();
    m_names.clear();
    // Must be set before the first readU32, which checks against it, as does the stream's
    // GetBinary.
    m_archiveSize = archiveSize;
    // Every value comes from the file: each is checked in 64 bits before it is used, so that a
    // damaged or hostile archive is refused instead of read outside its bytes.
    const auto readU32 = [this](std::uint64_t position, std::uint32_t* value) {
        unsigned char b[4];
        if (position + 4 > m_archiveSize ||
            GetBinary(static_cast<std::uint32_t>(position), 4, b) != 4) {
            return false;
        }
        std::uint32_t raw = 0;
        std::memcpy(&raw, b, 4);
        *value = Endian32(raw);
        return true;
    };
    // Empties the map and the name list together, so a table refused halfway leaves no entries to
    // be found.
    const auto refuse = [this](const char* why) {
        ReportError("GLUEFILE: " + m_name + " " + why);
        m_toc.clear();
        m_names.clear();
        return false;
    };

    std::uint32_t count = 0;
    std::uint32_t table = 0;
    if (!readU32(0, &count) || !readU32(4, &table)) {
        return refuse("is too short for a glue file.");
    }
    if (table < 8 || table > archiveSize) {
        return refuse("has its table outside the file.");
    }
    // Each record takes at least 8 bytes.
    if (count > (archiveSize - table) / 8) {
        // With the table at 100 in an archive of 108 bytes, one record could fit, so a count of 2
        // is refused before the loop starts.
        return refuse("has more entries than its table can hold.");
    }
    m_tableOffset = table;
    // The table stores sizes but no offsets, so offsets are a running sum from 8: sizes 10 and 20
    // put the entries at 8 and 18 and leave offset at 38. Meanwhile p walks the records; one with
    // a 5-byte name takes 13 bytes.
    std::uint64_t offset = 8;
    std::uint64_t p = table;
    std::vector<unsigned char> nameBytes;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        if (!readU32(p, &length)) {
            return refuse("has a record past the end of the file.");
        }
        if (length > kMaxNameLength) {
            return refuse("has an entry name that is too long.");
        }
        if (p + 8 + length > archiveSize) {
            return refuse("has a record past the end of the file.");
        }
        nameBytes.resize(length);
        if (length > 0 && GetBinary(static_cast<std::uint32_t>(p + 4), static_cast<int>(length),
                                    nameBytes.data()) != static_cast<int>(length)) {
            return refuse("could not be read.");
        }
        std::uint32_t size = 0;
        if (!readU32(p + 4 + length, &size)) {
            return refuse("could not be read.");
        }
        // The data has to end at or before the table. This is checked before the entry is stored,
        // so the offset kept below fits in 32 bits.
        if (offset + size > table) {
            return refuse("has an entry outside its data area.");
        }
        const std::string name =
            NormaliseName(std::string(nameBytes.begin(), nameBytes.end()));
        // For a repeated name the map keeps the last record, while m_names lists every one. The
        // offset moves on in both cases, because the earlier data still takes up its space.
        m_toc[name] = Entry{size, static_cast<std::uint32_t>(offset)};
        m_names.push_back(name);
        offset += size;
        p += 8 + length;
    }
    return true;
}

bool SetGlueFile(const std::string& name, GlueFile* archive)
{
    // Replacing the pointer drops only this reference; a FileImplGlue made earlier holds its own.
    // If the open fails, the new archive stays here but disabled, so GetGlueFile returns null.
    CurrentArchive() = archive ? archive : new GlueFile;
    ArchiveEnabled() = CurrentArchive()->OpenGlueFile(name, true);
    return ArchiveEnabled();
}

void ReleaseGlueFile()
{
    CurrentArchive() = nullptr;
    ArchiveEnabled() = false;
}

bool IsGlueFileEnabled() { return ArchiveEnabled(); }

GlueFile* GetGlueFile() { return ArchiveEnabled() ? CurrentArchive().GetPtr() : nullptr; }

} // namespace Tovu
