#include "game/PetAccessors.h"

#include "core/ReportError.h"
#include "game/PetPlayer.h"
#include "zoo/PetPlayerInfo.h"
#include "runtime/Engine.h"

namespace Tovu
{

namespace
{

bool g_gameOpen = false;

} // namespace

PetPlayer* GetPlayerObject(const int player)
{
    return Engine::Instance()->GetGameObjectAs<PetPlayer>(player + 1).GetPtr();
}

bool SaveCurrentPlayer()
{
    PetPlayerInfo* player = GetPetPlayerInfo(0);
    if (!player) {
        ReportError("Not saved: no player record.");
        return false;
    }
    return player->SaveGame();
}

void SetGameOpen(const bool open) { g_gameOpen = open; }

bool IsGameOpen() { return g_gameOpen; }

} // namespace Tovu
