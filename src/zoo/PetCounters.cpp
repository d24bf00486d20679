/*
 * Keeps two plain tallies for the whole program, which callers move one step at a time and zero
 * together at a reset.
 */
#include "zoo/PetCounters.h"

namespace Tovu
{

namespace
{

int g_herbivores = 0;
int g_eaten = 0;

} // namespace

void ResetPetCounters()
{
    g_herbivores = 0;
    g_eaten = 0;
}

int GetNumHerbivorePets() { return g_herbivores; }

void CountHatchedHerbivore() { ++g_herbivores; }

void UncountHatchedHerbivore() { --g_herbivores; }

int GetNumPetsEaten() { return g_eaten; }

void CountPetEaten() { ++g_eaten; }

} // namespace Tovu
