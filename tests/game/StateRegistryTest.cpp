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
    for (const char* name : {"logo", "pet-load", "running"}) {
        EXPECT_TRUE(Engine::Instance()->GetState(name)) << name;
    }
}
