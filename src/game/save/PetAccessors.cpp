/*
 * Saves player 0's record and keeps the open-game flag in the zoo session, which also holds the
 * autosave count.
 */
#include "game/save/PetAccessors.h"

#include "core/base/ReportError.h"
#include "game/save/Autosave.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/ZooSession.h"

namespace Tovu
{

bool SaveCurrentPlayer()
{
    PetPlayerInfo* player = GetPetPlayerInfo(0);
    if (!player) {
        ReportError("Not saved: there is no player record.");
        return false;
    }
    if (!player->SaveGame()) {
        return false;
    }
    // Reached only after a successful save; a failed one leaves the count to the caller.
    RestartAutosaveCount();
    return true;
}

void SetGameOpen(const bool open) { GetZooSession().gameOpen = open; }

bool IsGameOpen() { return GetZooSession().gameOpen; }

} // namespace Tovu
