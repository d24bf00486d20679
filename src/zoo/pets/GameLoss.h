#pragma once

#include <string>

namespace Tovu
{

// The end of a zoo whose last hatched herbivore is gone (the count of PetCounters, 0 or less):
// the hint box emptied, the notice put in it and the box locked, so that it keeps the notice
// until the game-over screen takes it, and a fade to "pet-game-over". False, doing nothing,
// while a hatched herbivore lives.
bool EndGameIfNoHerbivores(const std::string& notice);

} // namespace Tovu
