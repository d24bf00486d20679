/*
 * Gives plain functions over the counts in the current ZooSession, so no state is held here.
 */
#include "zoo/items/PetCounters.h"

#include "core/base/Random.h"
#include "zoo/record/ZooSession.h"

namespace Tovu
{

void ResetPetCounters() { GetZooSession().ResetCounters(); }

int GetNumHerbivorePets() { return GetZooSession().herbivores; }

void CountHatchedHerbivore() { ++GetZooSession().herbivores; }

void UncountHatchedHerbivore() { --GetZooSession().herbivores; }

int GetNumPetsEaten() { return GetZooSession().petsEaten; }

void CountPetEaten() { ++GetZooSession().petsEaten; }

int NextGraveTurn()
{
    int& turn = GetZooSession().graveTurn;
    // A negative turn means none was drawn yet. A start of 0 makes the first call return 1, a
    // start of 1 makes it return 2.
    if (turn < 0) {
        turn = Rand() & 1;
    }
    return ++turn;
}

} // namespace Tovu
