#include "runtime/PlayerNames.h"

#include "core/File.h"
#include "core/ReportError.h"
#include "core/SaveDir.h"
#include "core/Singleton.h"

#include <algorithm>

namespace Tovu
{

namespace
{

const char* const kFileName = "playernames.cfg";

std::string FilePath() { return GetSaveDir() + kFileName; }

} // namespace

bool IsPlayerNameChar(const char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

bool IsValidPlayerName(const std::string& name)
{
    if (name.empty() || name.size() > static_cast<size_t>(MAX_PLAYER_NAME_LENGTH) ||
        name.front() == ' ' || name.back() == ' ') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), IsPlayerNameChar);
}

bool CheckPlayerName(const std::string& name)
{
    if (IsValidPlayerName(name)) {
        return true;
    }
    ReportError("Refused the player name \"" + name + "\", which is not a valid name: it cannot name a file.");
    return false;
}

PlayerNames* PlayerNames::Instance() { return Singleton<PlayerNames>::Instance(); }

bool PlayerNames::Load()
{
    File file(true, File::IMPL_STD);
    if (file.OpenRead(FilePath(), false, false)) {
        Read(&file);
    } else {
        m_entries.clear();
    }
    AddProfilesFound();
    return true;
}

void PlayerNames::AddProfilesFound()
{
    if (!m_hook) {
        return;
    }
    bool added = false;
    for (const std::string& name : m_hook->FindProfiles()) {
        if (!Exists(name)) {
            m_entries.push_back({name, -1});
            ReportError(std::string(kFileName) + " did not list the profile \"" + name +
                        "\" whose files are in the save folder: it is listed again");
            added = true;
        }
    }
    // Written back, so the names file holds every profile again.
    if (added) {
        Save();
    }
}

void PlayerNames::Read(File* file)
{
    m_entries.clear();
    int count = 0;
    if (!file->GetInteger(&count)) {
        return;
    }
    std::vector<Entry> read;
    std::string line;
    // A count larger than the file stops at the first missing name, not after count tries.
    for (int i = 0; i < count && file->GetDataLine(&line); ++i) {
        read.push_back({line, -1});
    }
    for (Entry& entry : read) {
        // The first missing value is reported by the File; the rest stay -1 without a report.
        if (!file->GetInteger(&entry.value)) {
            entry.value = -1;
            break;
        }
    }
    for (const Entry& entry : read) {
        if (IsValidPlayerName(entry.name)) {
            m_entries.push_back(entry);
        } else {
            ReportError(std::string(kFileName) + ": skipped the player name \"" + entry.name +
                        "\" (value " + std::to_string(entry.value) + "), which is not a valid name");
        }
    }
}

bool PlayerNames::Save()
{
    File file(true, File::IMPL_STD);
    if (!file.OpenWrite(FilePath(), FILE_VERSION, false, false, true)) {
        ReportError(std::string("Failed to open ") + kFileName + " for writing.");
        return false;
    }
    file.WriteInteger(GetNumNames());
    for (const Entry& entry : m_entries) {
        file.WriteString(entry.name);
    }
    for (const Entry& entry : m_entries) {
        file.WriteInteger(entry.value);
    }
    return file.Close();
}

std::string PlayerNames::GetName(const int index) const
{
    if (index < 0 || index >= GetNumNames()) {
        return "";
    }
    return m_entries[static_cast<size_t>(index)].name;
}

bool PlayerNames::Exists(const std::string& name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&name](const Entry& entry) { return entry.name == name; });
}

void PlayerNames::AddName(const std::string& name) { m_entries.push_back({name, -1}); }

void PlayerNames::RemoveLastName()
{
    if (!m_entries.empty()) {
        m_entries.pop_back();
    }
}

bool PlayerNames::RemoveName(const std::string& name)
{
    if (!Exists(name)) {
        return true;
    }
    const std::vector<Entry> kept = m_entries;
    std::erase_if(m_entries, [&name](const Entry& entry) { return entry.name == name; });
    if (!Save()) {
        m_entries = kept;
        return false;
    }
    if (m_hook) {
        m_hook->OnDelete(name);
    }
    return true;
}

bool PlayerNames::RenameName(const std::string& oldName, const std::string& newName)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&oldName](const Entry& entry) { return entry.name == oldName; });
    if (found == m_entries.end()) {
        return true;
    }
    const Entry old = *found;
    *found = {newName, -1};
    if (!Save()) {
        *found = old;
        return false;
    }
    if (m_hook) {
        m_hook->OnRename(oldName, newName);
    }
    return true;
}

} // namespace Tovu
