/*
 * Keeps the order of the program's registrations in one place: WireProgram connects the game at
 * once but only hands RegisterProgram over, for the shell to call at start-up.
 */
#include "app/Wiring.h"

#include "game/screens/GameHooks.h"
#include "game/play/GameTypes.h"
#include "gui/screens/EngineStates.h"
#include "runtime/Shell.h"
#include "scene/solids/SingleCompositeFactory.h"

namespace Tovu
{

namespace
{

void RegisterProgram()
{
    RegisterProgramStates();
    RegisterProgramTypes();
}

} // namespace

void RegisterProgramStates()
{
    RegisterEngineStates();
    RegisterGameStates();
}

void RegisterProgramTypes()
{
    RegisterSceneComponentTypes();
    RegisterGameTypes();
}

void WireProgram()
{
    ConnectGame();
    SetStartUpRegistration(&RegisterProgram);
}

} // namespace Tovu
