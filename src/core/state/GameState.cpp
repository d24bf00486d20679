#include "core/state/GameState.h"

#include "core/files/File.h"
#include "core/base/ReportError.h"
#include "core/files/SaveDir.h"
#include "core/base/StringUtils.h"

namespace Tovu
{

namespace
{

// The settings live in the save folder, named by a full path: the data root is set aside.
class RootSetAside
{
public:
    RootSetAside() : m_saved(File::GetRoot()) { File::SetRoot("", "/"); }
    ~RootSetAside() { File::SetRoot(m_saved, "/"); }
    RootSetAside(const RootSetAside&) = delete;
    RootSetAside& operator=(const RootSetAside&) = delete;

private:
    const std::string m_saved;
};

// The settings that hold a number, with the range the game uses (a volume is a share of the
// full one, autosave waits at most a year of minutes) and the default that replaces a value
// out of it, or none when the reader's own default applies to a missing one.
struct NumberRange
{
    const char* key;
    float least;
    float most;
    const char* fallback;
};
constexpr NumberRange kNumberRanges[] = {
    {"sound", 0.0f, 1.0f, "1.000000"},
    {"music", 0.0f, 1.0f, "1.000000"},
    {"autosave-minutes", 0.0f, 525600.0f, nullptr},
};

// A value out of its range, or no number at all, is damage like a line that does not read; the
// count of them, each replaced by its default.
int ReplaceValuesOutOfRange(ConfigFile* settings)
{
    int replaced = 0;
    for (const NumberRange& range : kNumberRanges) {
        const std::string text = settings->GetValue(range.key);
        float value = 0.0f;
        if (text.empty() || (ParseFloat(text, &value) && value >= range.least && value <= range.most)) {
            continue;
        }
        if (range.fallback) {
            settings->SetValue(range.key, range.fallback);
        } else {
            settings->Erase(range.key);
        }
        ++replaced;
    }
    return replaced;
}

} // namespace

bool GameState::Load()
{
    m_loadReport.clear();
    const std::string path = GetSaveDir() + m_fileName;
    int skipped = -1;
    {
        const RootSetAside aside;
        skipped = m_settings.LoadLenient(path);
    }
    if (skipped >= 0) {
        skipped += ReplaceValuesOutOfRange(&m_settings);
    }
    if (skipped == 0) {
        return true;
    }
    if (skipped < 0 && IsIrregularFile(path)) {
        // Not a file the game may read or replace: the defaults apply in memory alone.
        PutDefaults();
        m_loadReport = m_fileName + " is not a regular file: it was left where it is and the defaults apply";
        return false;
    }
    if (skipped < 0) {
        SetDefaults();
        return false;
    }
    // Copied before anything writes the file again, so the player's own lines survive.
    bool cut = false;
    const std::string kept = KeepCopyAside(path, &cut);
    const bool copied = !kept.empty();
    const bool anyKept = !m_settings.GetValues().empty();
    if (!anyKept) {
        PutDefaults();
    }
    // A file that could not be copied stays as it is until the player changes a setting.
    if (copied) {
        Save();
    }
    m_loadReport = m_fileName + " was damaged: " +
                   (anyKept ? "kept the settings that could be read" : "no setting could be read, the defaults apply") +
                   (copied ? "; the damaged file was kept as " + kept : "") +
                   (cut ? " (only its first " + std::to_string(MAX_KEPT_ASIDE_BYTES >> 20) + " MB)" : "");
    return anyKept;
}

bool GameState::Save()
{
    {
        const RootSetAside aside;
        if (!m_settings.Save(GetSaveDir() + m_fileName)) {
            return false;
        }
    }
    for (size_t i = 0; i < m_players.size(); ++i) {
        File file(true, File::IMPL_STD);
        const std::string name = GetSaveDir() + "playerinfo-" + ToString(static_cast<unsigned>(i)) + ".txt";
        if (!file.OpenWrite(name, PLAYER_INFO_VERSION, {.useRoot = false})) {
            ReportError("Failed to open player info file for writing.");
            return false;
        }
        if (!m_players[i]->Save(&file) || !file.Close()) {
            return false;
        }
    }
    return true;
}

void GameState::PutDefaults()
{
    m_settings.Clear();
    m_settings.SetValue("fullscreen", "y");
    for (const NumberRange& range : kNumberRanges) {
        if (range.fallback) {
            m_settings.SetValue(range.key, range.fallback);
        }
    }
}

bool GameState::SetDefaults()
{
    PutDefaults();
    return Save();
}

std::string GameState::GetValue(const std::string& key) const { return m_settings.GetValue(key); }

float GameState::GetFloat(const std::string& key) const { return ToFloat(m_settings.GetValue(key)); }

bool GameState::SetValue(const std::string& key, const std::string& value, bool save)
{
    if (!m_settings.SetValue(key, value)) {
        return false;
    }
    return save ? Save() : true;
}

bool GameState::AddPlayerInfo(PlayerInfo* record)
{
    // Save walks every record: a missing one would be dereferenced there.
    if (!record) {
        ReportError("Refused a missing player record.");
        return false;
    }
    m_players.push_back(RCPtr<PlayerInfo>(record));
    return true;
}

PlayerInfo* GameState::GetPlayerInfo(int index) const
{
    if (index < 0 || index >= GetNumPlayerInfos()) {
        return nullptr;
    }
    return m_players[static_cast<size_t>(index)].GetPtr();
}

void GameState::ClearPlayerInfos() { m_players.clear(); }

} // namespace Tovu
