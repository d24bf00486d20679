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
    const std::string kept = path + FreeAsideSuffix({path});
    bool cut = false;
    const bool copied = CopyNoReplace(path, kept, &cut);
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
        if (!file.OpenWrite(name, PLAYER_INFO_VERSION, false, false, true)) {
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
    m_settings.SetValue("sound", ToString(1.0f));
    m_settings.SetValue("music", ToString(1.0f));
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

bool GameState::SetFloat(const std::string& key, float value, bool save)
{
    return SetValue(key, ToString(value), save);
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
