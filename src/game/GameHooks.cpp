#include "runtime/GameHooks.h"

#include "game/EsPetLoadStandIn.h"
#include "game/EsRunningStandIn.h"
#include "world/Portal.h"
#include "world/PortalDestination.h"

namespace Tovu
{

const char* GetMainMenuStateName() { return "pet-main-menu"; }

PlayerInfo* CreatePlayerInfo(int, const std::string&, bool, bool) { return nullptr; }

void RegisterGameStates()
{
    RegisterPetLoadStandIn();
    RegisterRunningStandIn();
}

void RegisterGameTypes()
{
    // The zoo's workers and objects come before and after these as they are built.
    Portal::Register();
    PortalDestination::Register();
}

} // namespace Tovu
