/*
 * Makes a uniquely named folder, reads and writes binary files by name inside it, and deletes the
 * tree on destruction. The methods work from the path fixed in the constructor.
 */
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace TovuTest
{

TempDir::TempDir()
{
    // mkdtemp overwrites the six X's in this buffer, so pattern holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tovu-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

TempDir::~TempDir()
{
    // A destructor must not throw, so the filesystem calls here report into ec instead.
    std::error_code ec;
    // A test may have made a folder read-only to simulate a failing save.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Adds the owner's rights before the walk steps into a folder, so that it can be listed
        // and emptied.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::File(const std::string& name) const { return (m_path / name).string(); }

void TempDir::Write(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path target = m_path / name;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TempDir::Read(const std::string& name) const
{
    std::ifstream in(m_path / name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace TovuTest
