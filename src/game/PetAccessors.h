#pragma once

namespace Tovu
{

class PetPlayer;

// The avatar of a player (0 upward): the Engine's avatar with id player + 1; null when there is
// none. The Engine keeps it alive.
PetPlayer* GetPlayerObject(int player);
// Player 0's game saved (PetPlayerInfo::SaveGame); false, after a report, without a record.
bool SaveCurrentPlayer();

// A game is open from the play state's entry until it is saved and left: a quit meanwhile, from
// whatever screen, saves player 0 once.
void SetGameOpen(bool open);
bool IsGameOpen();

} // namespace Tovu
