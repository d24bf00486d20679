#pragma once

#include "core/files/ConfigFile.h"
#include "core/state/PlayerInfo.h"
#include "core/base/RCPtr.h"

#include <string>
#include <vector>

namespace Tovu
{

// The player settings of the save folder's "gs.cfg" ("fullscreen", "sound", "music", "server")
// and the list of player records, each saved as "playerinfo-<i>.txt" in the save folder.
class GameState
{
public:
    GameState() = default;
    virtual ~GameState() = default;

    void SetFileName(const std::string& name) { m_fileName = name; }
    const std::string& GetFileName() const { return m_fileName; }

    // Loads the settings from the save folder; without a readable file the defaults are
    // written and the result is false. A damaged file gives the entries that read well (the
    // defaults when none does): it is first copied aside ("gs.cfg.bad", numbered so that none
    // is replaced), the file is written again whole, and GetLoadReport says so. A volume
    // outside 0 to 1 or an autosave time outside 0 to a year of minutes is such damage: its
    // default takes its place.
    virtual bool Load();
    // What the last Load has to tell the player ("" when the file was whole or missing); the
    // start-up reports it through the Engine.
    const std::string& GetLoadReport() const { return m_loadReport; }
    // Saves the settings, then every player record; false, after a report, at the first
    // failure.
    virtual bool Save();
    // Replaces every setting by the defaults ("fullscreen" y, "sound" and "music" 1.0) and saves.
    bool SetDefaults();

    // "" (or 0) when absent.
    std::string GetValue(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    // Stores the value, then saves when save is true; false when the value was refused (see
    // ConfigFile::SetValue) or that save failed.
    bool SetValue(const std::string& key, const std::string& value, bool save);

    // Appends the record; null is refused with a report and false.
    bool AddPlayerInfo(PlayerInfo* record);
    // Null for an index outside [0, GetNumPlayerInfos()).
    PlayerInfo* GetPlayerInfo(int index) const;
    int GetNumPlayerInfos() const { return static_cast<int>(m_players.size()); }
    void ClearPlayerInfos();

    static constexpr int PLAYER_INFO_VERSION = 11;

private:
    // The defaults, in memory only.
    void PutDefaults();

    ConfigFile m_settings;
    std::string m_fileName;
    std::string m_loadReport;
    std::vector<RCPtr<PlayerInfo>> m_players;
};

} // namespace Tovu
