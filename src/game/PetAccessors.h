#pragma once

namespace Tovu
{

class PetPlayerInfo;

// The record of a player (0 upward), kept by the Engine's game state; null when there is none.
PetPlayerInfo* GetPetPlayerInfo(int player);
// Player 0's game saved (PetPlayerInfo::SaveGame); false without a record.
bool SaveCurrentPlayer();

// A game is open from the play state's entry until it is saved and left: a quit meanwhile, from
// whatever screen, saves player 0 once.
void SetGameOpen(bool open);
bool IsGameOpen();

} // namespace Tovu
