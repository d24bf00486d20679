/*
 * Holds settings as pairs of strings and exchanges them with a text file of one entry per line.
 * Load cuts each line into key and rest and passes them through SetValue, the same check callers
 * go through; Save writes key, space, value. A line "volume: 7" thus loads as "volume" and "7" and
 * is saved as "volume 7".
 */
#include "core/ConfigFile.h"

#include "core/File.h"
#include "core/ReportError.h"
#include "core/Tokeniser.h"

namespace Tovu
{

bool ConfigFile::Load(const std::string& fileName)
{
    File file(true, File::IMPL_STD);
    if (!file.OpenRead(fileName, false, true)) {
        return false;
    }
    const Tokeniser tokeniser;
    std::string line;
    while (file.GetDataLine(&line)) {
        std::string key;
        if (tokeniser.Tokenise(&line, &key)) {
            // Entries already held stay unless the file names them too; of two lines with the same
            // key the later wins.
            SetValue(key, line);
        }
    }
    return true;
}

bool ConfigFile::Save(const std::string& fileName) const
{
    File file(true, File::IMPL_STD);
    if (!file.OpenWrite(fileName, VERSION, false, true, true)) {
        file.ReportError("Couldn't open config file for writing.");
        return false;
    }
    for (const auto& [key, value] : m_values) {
        file.WriteString(key + " " + value);
    }
    return file.Close();
}

std::string ConfigFile::GetValue(const std::string& key) const
{
    const auto it = m_values.find(key);
    // A missing key and a stored empty value look the same to the caller.
    return it == m_values.end() ? std::string() : it->second;
}

bool ConfigFile::SetValue(const std::string& key, const std::string& value)
{
    // An empty key stores nothing yet counts as success; false means a refused line end.
    if (key.empty()) {
        return true;
    }
    // Each entry is one line of the file: a line end would turn the rest into entries of its own.
    if ((key + value).find_first_of("\r\n") != std::string::npos) {
        ReportError("Refused a setting holding a line end: " + key);
        return false;
    }
    m_values[key] = value;
    return true;
}

void ConfigFile::Erase(const std::string& key) { m_values.erase(key); }

void ConfigFile::Clear() { m_values.clear(); }

} // namespace Tovu
