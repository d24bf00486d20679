#include "zoo/items/PetCounters.h"

#include "core/Random.h"

namespace Tovu
{

namespace
{

int g_herbivores = 0;
int g_eaten = 0;
// Not drawn yet: the game's first grave draws it.
int g_graveTurn = -1;

} // namespace

void ResetPetCounters()
{
    g_herbivores = 0;
    g_eaten = 0;
    g_graveTurn = -1;
}

int GetNumHerbivorePets() { return g_herbivores; }

void CountHatchedHerbivore() { ++g_herbivores; }

void UncountHatchedHerbivore() { --g_herbivores; }

int GetNumPetsEaten() { return g_eaten; }

void CountPetEaten() { ++g_eaten; }

int NextGraveTurn()
{
    if (g_graveTurn < 0) {
        g_graveTurn = Rand() & 1;
    }
    return ++g_graveTurn;
}

} // namespace Tovu
