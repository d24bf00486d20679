#pragma once

#include "core/PlayerInfo.h"

#include <string>

namespace Tovu
{

// The game's record of one player. Its progress (hearts, play time, tasks, hints, statistics,
// pictures) joins the engine's part as the game grows; until then it is the engine's record.
class PetPlayerInfo : public PlayerInfo
{
public:
    PetPlayerInfo(int id, const std::string& name, bool firstFlag, bool secondFlag)
        : PlayerInfo(id, name, firstFlag, secondFlag)
    {
    }
};

} // namespace Tovu
