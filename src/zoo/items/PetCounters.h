#pragma once

namespace Tovu
{

// The game-wide counts, kept by the game's ZooSession: hatched herbivores alive (a herbivore set
// to a stage above the egg counts once more, one eaten once less), pets eaten by dinosaurs and
// the graves' turn. A game starts them afresh (ZooSession::Start).

// Nothing counted.
void ResetPetCounters();
int GetNumHerbivorePets();
void CountHatchedHerbivore();
void UncountHatchedHerbivore();
int GetNumPetsEaten();
void CountPetEaten();
// The graves' turn, one higher each call; the game's first call starts it at 0 or 1 at random.
int NextGraveTurn();

} // namespace Tovu
