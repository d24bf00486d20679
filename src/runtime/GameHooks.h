#pragma once

// What the engine asks of the game. The game answers through hooks installed at start-up (by the
// program's wiring in src/app, or by a test's main), so that the engine links without the game;
// with none installed the engine gets neutral answers.

#include "core/state/PlayerInfo.h"

#include <string>

namespace Tovu
{

class GameHooks
{
public:
    virtual ~GameHooks() = default;

    // Name of the game's main-menu state.
    virtual const char* GetMainMenuStateName() = 0;
    // A new player record of the game's own class, not yet loaded from any file.
    virtual PlayerInfo* CreatePlayerInfo(int id, const std::string& name, PlayerFlags flags) = 0;
    // The program is quitting (the window closed, a termination signal, or a quit asked for),
    // in whatever state is current; called once for each quit request, before the frame loop
    // ends.
    virtual void OnProgramQuit() = 0;
};

// The hooks the engine calls from now on; null for none. The caller keeps them alive.
void InstallGameHooks(GameHooks* hooks);

// The installed hooks' answers. Without hooks: "" (a state change to it changes nothing and is
// reported), null, and nothing.
const char* GetMainMenuStateName();
PlayerInfo* CreatePlayerInfo(int id, const std::string& name, PlayerFlags flags = {});
void OnProgramQuit();

} // namespace Tovu
