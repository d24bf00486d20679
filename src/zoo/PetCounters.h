#pragma once

namespace Tovu
{

// The game-wide count of hatched herbivores alive, since the last reset: a herbivore set to a
// stage above the egg counts once more.

// A game starts: no pets counted (before its zoo loads).
void ResetPetCounters();
int GetNumHerbivorePets();
void CountHatchedHerbivore();

} // namespace Tovu
