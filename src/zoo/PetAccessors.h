#pragma once

namespace Tovu
{

class PetPlayer;

// The avatar of a player (0 upward): the Engine's avatar with id player + 1; null when there is
// none. The Engine keeps it alive.
PetPlayer* GetPlayerObject(int player);
// Whether the demo plays. The game has no demo yet: never.
bool IsDemoMode();

} // namespace Tovu
