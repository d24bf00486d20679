/*
 * Saves the current level under the player's file name once that name is accepted, and returns the
 * level server's answer.
 */
#include "game/PetPlayerInfo.h"

#include "core/ReportError.h"
#include "runtime/PlayerNames.h"
#include "world/LevelServer.h"

namespace Tovu
{

bool PetPlayerInfo::SaveGame() const
{
    if (!IsValidPlayerName(GetName())) {
        ReportError("Not saved: the player's name cannot name a file.");
        return false;
    }
    return LevelServer::Instance()->SaveLevel(GetLevelFileName(), false);
}

} // namespace Tovu
