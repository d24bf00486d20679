#pragma once

namespace Tovu
{

// Registers the game's level workers, game objects and GUI types with their factories; the play
// state calls it again as it loads, which changes nothing.
void RegisterGameTypes();

} // namespace Tovu
