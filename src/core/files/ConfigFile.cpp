#include "core/files/ConfigFile.h"

#include "core/files/File.h"
#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"
#include "core/files/Tokeniser.h"

#include <algorithm>

namespace Tovu
{

bool ConfigFile::Load(const std::string& fileName)
{
    File file(true, File::IMPL_STD);
    if (!file.OpenRead(fileName)) {
        return false;
    }
    const Tokeniser tokeniser;
    std::string line;
    while (file.GetDataLine(&line)) {
        std::string key;
        if (tokeniser.Tokenise(&line, &key)) {
            SetValue(key, line);
        }
    }
    return true;
}

namespace
{

// The ASCII of a UTF-16 text (either byte order, told by its mark); other text as it is.
std::string WithoutUtf16(const std::string& bytes)
{
    if (bytes.size() < 2 || !((bytes[0] == '\xff' && bytes[1] == '\xfe') ||
                              (bytes[0] == '\xfe' && bytes[1] == '\xff'))) {
        return bytes;
    }
    std::string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0') {
            text.push_back(bytes[i + 1]);
        } else if (bytes[i + 1] == '\0') {
            text.push_back(bytes[i]);
        }
    }
    return text;
}

} // namespace

int ConfigFile::LoadLenient(const std::string& fileName)
{
    File file(false, File::IMPL_STD);
    if (!file.OpenRead(fileName, {.binary = true})) {
        return -1;
    }
    // A settings file is a few hundred bytes: past a megabyte the rest is damage, not settings.
    constexpr int kMostBytes = 1 << 20;
    const int size = std::max(file.GetSize(), 0);
    std::string bytes(static_cast<size_t>(std::min(size, kMostBytes)), '\0');
    bytes.resize(static_cast<size_t>(std::max(file.GetBinary(static_cast<int>(bytes.size()), bytes.data()), 0)));
    // An editor's UTF-8 mark is no damage.
    if (bytes.compare(0, 3, "\xef\xbb\xbf") == 0) {
        bytes.erase(0, 3);
    }
    const Tokeniser tokeniser;
    int skipped = size > kMostBytes ? 1 : 0;
    bool versionSeen = false;
    // Read for its ASCII, yet not the file this program writes: it counts as damaged once.
    const std::string text = WithoutUtf16(bytes);
    if (text.size() != bytes.size()) {
        ++skipped;
    }
    for (std::string line : Split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() > static_cast<size_t>(File::MAX_LINE_LENGTH)) {
            ++skipped;
            continue;
        }
        Trim(&line);
        if (line.empty() || line.compare(0, 2, "//") == 0) {
            continue;
        }
        if (std::any_of(line.begin(), line.end(), IsControlByte)) {
            ++skipped;
            versionSeen = true;
            continue;
        }
        if (!versionSeen) {
            versionSeen = true;
            int version = 0;
            if (ParseInt(line, &version)) {
                continue;
            }
            ++skipped;
            if (line.find_first_of(" :") == std::string::npos) {
                continue;
            }
        }
        std::string key;
        if (tokeniser.Tokenise(&line, &key)) {
            SetValue(key, line);
        }
    }
    return versionSeen ? skipped : skipped + 1;
}

bool ConfigFile::Save(const std::string& fileName) const
{
    File file(true, File::IMPL_STD);
    if (!file.OpenWrite(fileName, VERSION)) {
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
    return it == m_values.end() ? std::string() : it->second;
}

bool ConfigFile::SetValue(const std::string& key, const std::string& value)
{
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
