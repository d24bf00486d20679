#pragma once

// The few functions of the game that the engine calls. The game library defines them; engine
// tests link a small stand-in (tests/hooks/TestGameHooks.cpp).

#include <string>

namespace Tovu
{

class PlayerInfo;

// Name of the game's main-menu state ("pet-main-menu").
const char* GetMainMenuStateName();

// A new player record of the game's own class, not yet loaded from any file.
PlayerInfo* CreatePlayerInfo(int id, const std::string& name, bool firstFlag, bool secondFlag);

// Registers the game's states with the Engine; called once at start-up, before the first
// state change, so that no registration depends on static initialisers.
void RegisterGameStates();

// Registers the game's level workers, game objects and GUI types with their factories.
void RegisterGameTypes();

// The program is quitting (the window closed, a termination signal, or a quit asked for), in
// whatever state is current; called once for each quit request, before the frame loop ends.
void OnProgramQuit();

} // namespace Tovu
