#include "runtime/PlayerNames.h"

#include "core/base/ReportError.h"
#include "core/base/Singleton.h"
#include "core/base/StringUtils.h"
#include "core/files/File.h"
#include "core/files/SaveDir.h"
#include "runtime/Engine.h"

#include <climits>
#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace Tovu
{

namespace
{

const char* const kFileName = "playernames.cfg";
const char* const kChangeFileName = "playernames-change.cfg";
// Version 2 ends the record with its checksum; version 1 had none, and is not trusted.
constexpr int CHANGE_FILE_VERSION = 2;

std::string FilePath() { return GetSaveDir() + kFileName; }
std::string ChangePath() { return GetSaveDir() + kChangeFileName; }

} // namespace

std::string ChangeRecordChecksum(const std::string& kind, const std::string& name, const std::string& newName)
{
    // FNV-1a over the lines as written: one flipped bit in any of them changes it.
    uint32_t hash = 2166136261u;
    for (const char c : kind + "\n" + name + "\n" + newName + "\n") {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

int MadeNameMark(const std::string& name)
{
    uint32_t hash = 2166136261u;
    for (const char c : "made\n" + name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return static_cast<int>(hash & 0x7fffffffu);
}

bool IsPlayerNameChar(const char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

NameCharCheck CheckNameChar(const std::string& name, const char c, const int capacity)
{
    if (!IsPlayerNameChar(c)) {
        return NameCharCheck::NOT_KEPT;
    }
    if (static_cast<int>(name.size()) >= capacity) {
        return NameCharCheck::FULL;
    }
    return NameCharCheck::TAKEN;
}

char NameCharForm(const char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsSameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const char x, const char y) {
               return NameCharForm(x) == NameCharForm(y);
           });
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
    if (file.OpenRead(FilePath(), {.useRoot = false})) {
        if (!Read(&file)) {
            // Kept before the relisting below writes the file again.
            const std::string kept = KeepCopyAside(FilePath());
            Tell(std::string(kFileName) + " was damaged: its count of names could not be read" +
                 (kept.empty() ? "" : "; the damaged file was kept as " + StripPath(kept)));
        }
    } else {
        m_entries.clear();
        if (IsIrregularFile(FilePath())) {
            Tell(std::string(kFileName) + " is not a regular file: it was not read and is left where it is");
        }
    }
    FinishInterruptedChange();
    DropFilelessNames();
    AddProfilesFound();
    return true;
}

void PlayerNames::FinishInterruptedChange()
{
    // A save of either file cut short by a kill leaves its temporary file behind; what is no
    // file the game wrote stays.
    for (const std::string& stray : {FilePath() + ".tmp", ChangePath() + ".tmp"}) {
        if (!IsIrregularFile(stray)) {
            RemoveIfPresent(stray);
        }
    }
    if (!PathExists(ChangePath())) {
        // Each delete's record is done: what it moved aside goes.
        if (m_hook) {
            m_hook->RemoveDeleted();
        }
        return;
    }
    if (IsIrregularFile(ChangePath())) {
        Tell(std::string(kChangeFileName) + " is not a regular file: it is left where it is and no change is made");
        return;
    }
    Change change;
    std::string kind;
    if (!ReadChange(&kind, &change)) {
        Tell(std::string(kChangeFileName) + " could not be read or does not verify: the change of player names it held is dropped");
        DropChange();
        return;
    }
    // A record is only of use while a profile it names has files; else finishing it would
    // list a profile with nothing behind it.
    if (m_hook && !m_hook->HasFiles(change.name) && (change.newName.empty() || !m_hook->HasFiles(change.newName))) {
        Tell(std::string(kChangeFileName) + ": the " + kind + " of the profile \"" + change.name +
             "\" is dropped, since no file of it is in the save folder");
        DropChange();
        return;
    }
    Tell(std::string(kFileName) + ": finishing the " + kind + " of the profile \"" + change.name +
         "\" that was cut short");
    const std::vector<Entry> kept = m_entries;
    if (ChangeList(change) && !Save()) {
        // The files wait until the list holds the change; the record stays for a later load.
        m_entries = kept;
        return;
    }
    ChangeFiles(change);
}

bool PlayerNames::ReadChange(std::string* kind, Change* change)
{
    File file(true, File::IMPL_STD);
    std::string checksum;
    if (!file.OpenRead(ChangePath(), {.useRoot = false}) || file.GetVersion() != CHANGE_FILE_VERSION ||
        !file.GetDataLine(kind) || !file.GetDataLine(&change->name) || !IsValidPlayerName(change->name)) {
        return false;
    }
    if (*kind == "rename" && (!file.GetDataLine(&change->newName) || !IsValidPlayerName(change->newName))) {
        return false;
    }
    if (*kind != "rename" && *kind != "delete") {
        return false;
    }
    std::string extra;
    return file.GetDataLine(&checksum) && checksum == ChangeRecordChecksum(*kind, change->name, change->newName) &&
           !file.GetDataLine(&extra);
}

void PlayerNames::Tell(const std::string& message)
{
    // The screens load the names as they open: what was repaired shows there, and is logged.
    Engine::Instance()->TellPlayer(message);
}

void PlayerNames::DropChange()
{
    // Whatever the record was, a profile that a delete had begun to move aside stays whole.
    if (m_hook) {
        m_hook->RestoreDeleted();
    }
    RemoveIfPresent(ChangePath());
}

void PlayerNames::DropFilelessNames()
{
    if (!m_hook) {
        return;
    }
    const size_t before = m_entries.size();
    std::erase_if(m_entries, [this](const Entry& entry) {
        if (entry.value == MadeNameMark(entry.name) || m_hook->HasFiles(entry.name)) {
            return false;
        }
        Tell(std::string(kFileName) + " listed the profile \"" + entry.name +
             "\", which has no file and was not made by a player: it is no longer listed");
        return true;
    });
    if (m_entries.size() != before) {
        Save();
    }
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
            Tell(std::string(kFileName) + " did not list the profile \"" + name +
                 "\" whose files are in the save folder: it is listed again");
            added = true;
        }
    }
    // Written back, so the names file holds every profile again.
    if (added) {
        Save();
    }
}

bool PlayerNames::Read(File* file)
{
    m_entries.clear();
    int count = 0;
    if (!file->GetInteger(&count, 0, INT_MAX)) {
        return false;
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
            Tell(std::string(kFileName) + ": skipped the player name \"" + entry.name + "\" (value " +
                 std::to_string(entry.value) + "), which is not a valid name");
        }
    }
    return true;
}

bool PlayerNames::Save()
{
    File file(true, File::IMPL_STD);
    if (!file.OpenWrite(FilePath(), FILE_VERSION, {.useRoot = false})) {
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

bool PlayerNames::ExistsAsSameName(const std::string& name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&name](const Entry& entry) { return IsSameName(entry.name, name); });
}

void PlayerNames::AddName(const std::string& name) { m_entries.push_back({name, MadeNameMark(name)}); }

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
    return MakeChange({name, ""});
}

bool PlayerNames::RenameName(const std::string& oldName, const std::string& newName)
{
    if (!Exists(oldName)) {
        return true;
    }
    return MakeChange({oldName, newName});
}

bool PlayerNames::MakeChange(const Change& change)
{
    // Written down before anything changes: whatever step a kill stops at, the next load can
    // go on from there.
    {
        File file(true, File::IMPL_STD);
        if (!file.OpenWrite(ChangePath(), CHANGE_FILE_VERSION, {.useRoot = false})) {
            ReportError(std::string("Failed to open ") + kChangeFileName + " for writing.");
            return false;
        }
        const std::string kind = change.newName.empty() ? "delete" : "rename";
        file.WriteString(kind);
        file.WriteString(change.name);
        if (!change.newName.empty()) {
            file.WriteString(change.newName);
        }
        file.WriteString(ChangeRecordChecksum(kind, change.name, change.newName));
        if (!file.Close()) {
            return false;
        }
    }
    const std::vector<Entry> kept = m_entries;
    ChangeList(change);
    if (!Save()) {
        m_entries = kept;
        RemoveIfPresent(ChangePath());
        return false;
    }
    ChangeFiles(change);
    return true;
}

bool PlayerNames::ChangeList(const Change& change)
{
    if (change.newName.empty()) {
        return std::erase_if(m_entries, [&change](const Entry& entry) { return entry.name == change.name; }) > 0;
    }
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&change](const Entry& entry) { return entry.name == change.name; });
    if (found == m_entries.end()) {
        return false;
    }
    // A profile made and not yet saved keeps what tells it was made; one with files needs nothing
    // more, and must not keep a name listed that its files never reached.
    const bool madeWithoutFiles = found->value == MadeNameMark(found->name) && m_hook && !m_hook->HasFiles(change.name);
    *found = {change.newName, madeWithoutFiles ? MadeNameMark(change.newName) : -1};
    return true;
}

void PlayerNames::ChangeFiles(const Change& change)
{
    if (m_hook && change.newName.empty()) {
        m_hook->OnDelete(change.name);
    } else if (m_hook) {
        m_hook->OnRename(change.name, change.newName);
    }
    if (RemoveIfPresent(ChangePath()) && m_hook) {
        m_hook->RemoveDeleted();
    }
}

} // namespace Tovu
