#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "runtime/Shell.h"

#include <gtest/gtest.h>

using namespace Tovu;

// States register through explicit functions, not static initialisers that a static library
// can drop: every state the program enters by name must be there after start-up's registration.
TEST(StateRegistry, EveryStateTheProgramRegistersIsThere)
{
    RegisterProgramStates();
    for (const char* name : {"logo", "options", "choose-player", "get-name", "player-maint", "player-edit",
                             "player-delete", "pet-demo", "pet-load", "pet-load-failed", "pet-main",
                             "pet-main-menu", "pet-start", "pet-title", "running"}) {
        EXPECT_TRUE(Engine::Instance()->GetState(name)) << name;
    }
}
