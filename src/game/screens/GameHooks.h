#pragma once

namespace Tovu
{

// Registers the game's states with the Engine and leads the engine's logo to the game's loading
// screen; called once at start-up, after the engine's states and before the first state change,
// so that no registration depends on static initialisers.
void RegisterGameStates();

// Installs the game's answers to the engine (GameHooks) and to the zoo (ZooHooks), before the
// first state change; again changes nothing.
void ConnectGame();

} // namespace Tovu
