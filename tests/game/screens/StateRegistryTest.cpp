#include "app/Wiring.h"
#include "game/play/EsPetDemo.h"
#include "game/play/EsPetMain.h"
#include "game/screens/EsPetPaused.h"
#include "game/screens/EsPetShop.h"
#include "game/screens/EsPetStartGame.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "runtime/GameHooks.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "world/objects/SingleGameObjectFactory.h"

#include <gtest/gtest.h>

using namespace Tovu;

// States register through explicit functions, not static initialisers that a static library
// can drop: every state the program enters by name must be there after start-up's registration.
TEST(StateRegistry, EveryStateTheProgramRegistersIsThere)
{
    RegisterProgramStates();
    for (const char* name : {"logo", "options", "choose-player", "get-name", "player-maint", "player-edit",
                             "player-delete", "pet-demo", "pet-load", "pet-load-failed", "pet-main",
                             "pet-main-menu", "pet-paused", "pet-start", "pet-title", "achievements",
                             "pet-game-over", "pet-list-zoos", "pet-upload", "pet-shop"}) {
        EXPECT_TRUE(Engine::Instance()->GetState(name)) << name;
    }
    EXPECT_TRUE(dynamic_cast<EsPetMain*>(Engine::Instance()->GetState("pet-main").GetPtr()));
    // The game's own start, pause and demo, not stand-ins.
    EXPECT_TRUE(dynamic_cast<EsPetDemo*>(Engine::Instance()->GetState("pet-demo").GetPtr()));
    EXPECT_TRUE(dynamic_cast<EsPetStartGame*>(Engine::Instance()->GetState("pet-start").GetPtr()));
    EXPECT_TRUE(dynamic_cast<EsPetPaused*>(Engine::Instance()->GetState("pet-paused").GetPtr()));
    EXPECT_TRUE(dynamic_cast<EsPetShop*>(Engine::Instance()->GetState("pet-shop").GetPtr()));
    // Nothing enters the engine's running state: the play state runs the zoo.
    EXPECT_FALSE(Engine::Instance()->GetState("running"));
}

// What a frame asks of the current state goes by its kind bits: every state the program
// registers answers each kind as the cast to its class would.
TEST(StateRegistry, EveryStatesKindsAnswerAsCastsToItsClassesWould)
{
    RegisterProgramStates();
    for (const auto& [name, state] : Engine::Instance()->GetStates()) {
        EXPECT_EQ(KindCast<EsPetMain>(state.GetPtr()), dynamic_cast<EsPetMain*>(state.GetPtr())) << name;
        EXPECT_EQ(KindCast<EsPetDemo>(state.GetPtr()), dynamic_cast<EsPetDemo*>(state.GetPtr())) << name;
    }
}

// The program's wiring puts both layers' types in the factories, and connects the game's answers
// to the engine: the main menu the engine's screens go back to is a state the program registers.
TEST(StateRegistry, TheWiringRegistersTheScenesAndTheGamesTypesAndConnectsTheGame)
{
    WireProgram();
    RegisterProgramStates();
    RegisterProgramTypes();
    const RCPtr<SolidComponent> leaf(SingleCompositeFactory::Instance()->Create("tree.leaf"));
    EXPECT_TRUE(leaf) << "a scene component type";
    const RCPtr<GameObject> gate(SingleGameObjectFactory::Instance()->Create("pet-gate"));
    EXPECT_TRUE(gate) << "a game object type";
    EXPECT_STREQ(GetMainMenuStateName(), "pet-main-menu");
    EXPECT_TRUE(Engine::Instance()->GetState(GetMainMenuStateName()));
}
