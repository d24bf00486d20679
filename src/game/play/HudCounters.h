#pragma once

namespace Tovu
{

// The counters top right of a play viewport: the player's hearts on a heart, and the hatched
// herbivores alive beside a critter face. Each call also moves at most one pending heart of the
// player into the total once more than 0.1 s of frame time has gathered since the last move
// (the timer is shared by every viewport and started afresh by each game), with the bonus sound
// and, the first time, hint 3.
// A player without a record gets nothing drawn. The counters' pictures and sound name are
// shipped data, loaded once for the program.
void DrawHudCounters(int player);
// The heart picture at (top, left), 2.0 wide and 1.4 high, with the count centred on it.
void DrawHeartCounter(int count, float top, float left);

} // namespace Tovu
