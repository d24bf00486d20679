#pragma once

namespace Tovu
{

// Player 0's game saved (PetPlayerInfo::SaveGame); without a record, reported and false.
bool SaveCurrentPlayer();

// A game is open from the play state's entry until it is saved and left: a quit meanwhile, from
// whatever screen, saves player 0 once.
void SetGameOpen(bool open);
bool IsGameOpen();

} // namespace Tovu
