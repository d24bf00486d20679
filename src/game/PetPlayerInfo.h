#pragma once

#include "core/PlayerInfo.h"
#include "core/SaveDir.h"

#include <string>

namespace Tovu
{

// The game's record of one player. Its progress (hearts, play time, tasks, hints, statistics,
// pictures) joins the engine's part as the game grows; so far the player's saved game is the
// zoo alone, and the names of the player's files in the save folder.
class PetPlayerInfo : public PlayerInfo
{
public:
    PetPlayerInfo(int id, const std::string& name, bool firstFlag, bool secondFlag)
        : PlayerInfo(id, name, firstFlag, secondFlag)
    {
    }

    // The player's zoo: "<name>.tovu2" in the save folder.
    std::string GetLevelFileName() const { return GetSaveDir() + GetName() + ".tovu2"; }
    // The player's progress: "<name>-prog.txt" in the save folder.
    std::string GetProgressFileName() const { return GetSaveDir() + GetName() + "-prog.txt"; }
    // The current zoo written in text to GetLevelFileName, the old file replaced only once the
    // whole file is written. A name that is no valid player name is refused, with a report,
    // before any file name is made of it.
    bool SaveGame() const;
};

} // namespace Tovu
