/*
 * Finds an avatar by object id: player 0 is id 1.
 */
#include "zoo/PetAccessors.h"

#include "runtime/Engine.h"
#include "world/FindGameObject.h"
#include "zoo/PetPlayer.h"

namespace Tovu
{

PetPlayer* GetPlayerObject(const int player)
{
    return FindGameObject<PetPlayer>(player + 1);
}

} // namespace Tovu
