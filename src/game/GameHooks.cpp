#include "runtime/GameHooks.h"

namespace Tovu
{

const char* GetMainMenuStateName() { return "pet-main-menu"; }

PlayerInfo* CreatePlayerInfo(int, const std::string&, bool, bool) { return nullptr; }

void RegisterGameStates() {}

void RegisterGameTypes() {}

} // namespace Tovu
