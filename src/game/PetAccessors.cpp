/*
 * Saves player 0's game on request and holds the flag that tells whether a game is open.
 */
#include "game/PetAccessors.h"

#include "core/ReportError.h"
#include "game/Autosave.h"
#include "zoo/record/PetPlayerInfo.h"

namespace Tovu
{

namespace
{

bool g_gameOpen = false;

} // namespace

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
    // Reached only after a successful save, so a failed one leaves the autosave count running.
    RestartAutosaveCount();
    return true;
}

void SetGameOpen(const bool open) { g_gameOpen = open; }

bool IsGameOpen() { return g_gameOpen; }

} // namespace Tovu
