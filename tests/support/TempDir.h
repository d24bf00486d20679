#pragma once

#include <filesystem>
#include <string>

namespace TovuTest
{

// A fresh directory under the system's temporary folder, removed with everything in it when
// the object goes. Tests that write files work inside one.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Path() joined with name, as a string ending in no separator.
    std::string File(const std::string& name) const;
    // Writes bytes to Path()/name, creating folders on the way.
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

} // namespace TovuTest
