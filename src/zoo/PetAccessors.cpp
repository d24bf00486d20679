/*
 * Looks up a player's avatar by id: player 0 has id 1.
 */
#include "zoo/PetAccessors.h"

#include "runtime/Engine.h"
#include "zoo/PetPlayer.h"

namespace Tovu
{

PetPlayer* GetPlayerObject(const int player)
{
    return Engine::Instance()->GetGameObjectAs<PetPlayer>(player + 1).GetPtr();
}

} // namespace Tovu
