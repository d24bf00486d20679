/*
 * Keeps one process-wide pointer to the game's hooks and forwards calls through it after a null
 * test; the pointer is not owned, and installing again replaces it.
 */
#include "runtime/GameHooks.h"

namespace Tovu
{

namespace
{

GameHooks* g_gameHooks = nullptr;

} // namespace

void InstallGameHooks(GameHooks* hooks) { g_gameHooks = hooks; }

const char* GetMainMenuStateName() { return g_gameHooks ? g_gameHooks->GetMainMenuStateName() : ""; }

PlayerInfo* CreatePlayerInfo(const int id, const std::string& name, const PlayerFlags flags)
{
    return g_gameHooks ? g_gameHooks->CreatePlayerInfo(id, name, flags) : nullptr;
}

void OnProgramQuit()
{
    if (g_gameHooks) {
        g_gameHooks->OnProgramQuit();
    }
}

} // namespace Tovu
