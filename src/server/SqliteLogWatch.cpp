#include "server/SqliteLogWatch.h"

#include <cstdint>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tovu
{

namespace
{

// The first of the header's two copies: its commit counter, the log's length, salts and
// checksums (SQLite's documented log index format).
constexpr std::size_t kHeaderBytes = 48;
constexpr std::size_t kMappedBytes = 4096;

} // namespace

SqliteLogWatch::~SqliteLogWatch()
{
    if (m_header) {
        munmap(const_cast<unsigned char*>(m_header), kMappedBytes);
    }
}

bool SqliteLogWatch::Watch(const std::string& indexPath)
{
    const int file = open(indexPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    struct stat status{};
    // A mapping past the file's end would fault when read.
    void* mapped = fstat(file, &status) == 0 && status.st_size >= static_cast<off_t>(kMappedBytes)
                       ? mmap(nullptr, kMappedBytes, PROT_READ, MAP_SHARED, file, 0)
                       : MAP_FAILED;
    close(file);
    if (mapped == MAP_FAILED) {
        return false;
    }
    m_header = static_cast<const unsigned char*>(mapped);
    return true;
}

unsigned long long SqliteLogWatch::Mark() const
{
    // FNV-1a over the header's words, each read whole: a writer may be changing them meanwhile,
    // and a mixture of old and new only reads as a change, or as none until the next look.
    std::uint64_t hash = 14695981039346656037ULL;
    const std::uint32_t* words = reinterpret_cast<const std::uint32_t*>(m_header);
    for (std::size_t i = 0; i < kHeaderBytes / 4; ++i) {
        hash = (hash ^ __atomic_load_n(words + i, __ATOMIC_RELAXED)) * 1099511628211ULL;
    }
    __atomic_thread_fence(__ATOMIC_ACQUIRE);
    return hash;
}

} // namespace Tovu
