#pragma once

#include <map>
#include <string>

namespace Tovu
{

// Settings: key/value strings, ordered by key, read and written as a versioned text file of
// lines holding a key, a blank and the value. Names are put after the File root.
class ConfigFile
{
public:
    ConfigFile() = default;
    virtual ~ConfigFile() = default;

    // Adds the file's entries, a later key replacing an earlier value. False when the file
    // cannot be opened (no message) or holds no data line.
    bool Load(const std::string& fileName);
    // Load for a file the player's settings live in, which may have been damaged: every line
    // that reads as an entry is added, whatever stands around it. A first data line that is no
    // number and holds no blank or colon is taken for a damaged version; a line too long for
    // the format, one holding a control byte, and a missing version are skipped and counted.
    // A file saved as UTF-16 is read for its ASCII and counts as one skipped line. The number of lines skipped (0 for a whole
    // file), or -1 when the file cannot be opened.
    int LoadLenient(const std::string& fileName);
    // Replaces the file with the whole map (version 11). False, after a report, when it cannot
    // be written; the old file is then left as it was.
    bool Save(const std::string& fileName) const;

    // "" when the key is absent.
    std::string GetValue(const std::string& key) const;
    // An empty key is ignored. A key or value holding a line end is refused with a report and
    // false; the old value stays.
    bool SetValue(const std::string& key, const std::string& value);
    void Erase(const std::string& key);
    void Clear();
    const std::map<std::string, std::string>& GetValues() const { return m_values; }

    static constexpr int VERSION = 11;

private:
    std::map<std::string, std::string> m_values;
};

} // namespace Tovu
