#include "zoo/PetCounters.h"

namespace Tovu
{

namespace
{

int g_herbivores = 0;

} // namespace

void ResetPetCounters() { g_herbivores = 0; }

int GetNumHerbivorePets() { return g_herbivores; }

void CountHatchedHerbivore() { ++g_herbivores; }

} // namespace Tovu
