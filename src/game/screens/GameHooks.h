#pragma once

namespace Tovu
{

// Registers the game's states with the Engine; called once at start-up, before the first
// state change, so that no registration depends on static initialisers.
void RegisterGameStates();

// Installs the game's answers to the engine (GameHooks) and to the zoo (ZooHooks), before the
// first state change; again changes nothing.
void ConnectGame();

} // namespace Tovu
