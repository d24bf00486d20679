#pragma once

namespace Tovu
{

// Registers the engine's own states with the Engine ("logo", "options"); called once at
// start-up before the first state change.
void RegisterEngineStates();

} // namespace Tovu
