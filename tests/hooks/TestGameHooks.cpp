// Stand-ins for the game functions the engine calls, for tests of the engine alone.
#include "runtime/GameHooks.h"

namespace Tovu
{

const char* GetMainMenuStateName() { return "pet-main-menu"; }

PlayerInfo* CreatePlayerInfo(int, const std::string&, bool, bool) { return nullptr; }

void RegisterGameStates() {}

void RegisterGameTypes() {}

void OnProgramQuit() {}

} // namespace Tovu
