#include "game/PetAccessors.h"

#include "core/GameState.h"
#include "game/PetPlayerInfo.h"
#include "runtime/Engine.h"

namespace Tovu
{

namespace
{

bool g_gameOpen = false;

} // namespace

PetPlayerInfo* GetPetPlayerInfo(const int player)
{
    return dynamic_cast<PetPlayerInfo*>(Engine::Instance()->GetGameState()->GetPlayerInfo(player));
}

bool SaveCurrentPlayer()
{
    const PetPlayerInfo* player = GetPetPlayerInfo(0);
    return player && player->SaveGame();
}

void SetGameOpen(const bool open) { g_gameOpen = open; }

bool IsGameOpen() { return g_gameOpen; }

} // namespace Tovu
