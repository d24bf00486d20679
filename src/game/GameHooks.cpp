#include "runtime/GameHooks.h"

#include "game/EsPetLoadStandIn.h"

namespace Tovu
{

const char* GetMainMenuStateName() { return "pet-main-menu"; }

PlayerInfo* CreatePlayerInfo(int, const std::string&, bool, bool) { return nullptr; }

void RegisterGameStates() { RegisterPetLoadStandIn(); }

void RegisterGameTypes() {}

} // namespace Tovu
