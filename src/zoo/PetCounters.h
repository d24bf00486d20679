#pragma once

namespace Tovu
{

// The game-wide counts since the last reset: hatched herbivores alive (a herbivore set to a
// stage above the egg counts once more, one eaten once less) and pets eaten by dinosaurs.

// A game starts: nothing counted (before its zoo loads).
void ResetPetCounters();
int GetNumHerbivorePets();
void CountHatchedHerbivore();
void UncountHatchedHerbivore();
int GetNumPetsEaten();
void CountPetEaten();

} // namespace Tovu
