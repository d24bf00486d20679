#pragma once

namespace Tovu
{

// Registers the engine's own states with the Engine ("logo", "options" and the profile screens
// "choose-player", "get-name", "player-maint", "player-edit", "player-delete"); called once at
// start-up before the first state change.
void RegisterEngineStates();

} // namespace Tovu
