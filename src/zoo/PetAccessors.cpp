#include "zoo/PetAccessors.h"

#include "zoo/PetPlayer.h"
#include "runtime/Engine.h"

namespace Tovu
{

PetPlayer* GetPlayerObject(const int player)
{
    return Engine::Instance()->GetGameObjectAs<PetPlayer>(player + 1).GetPtr();
}

bool IsDemoMode() { return false; }

} // namespace Tovu
