#pragma once

#include <string>
#include <vector>

namespace Tovu
{

// What the statistics read of one pet of the zoo.
struct CensusPet
{
    std::string species;
    bool egg = false;
    float size = 0.0f;
    // The pet's game-object state: 2 removed, 9 being eaten.
    int state = 0;
};

// The pets' own code lists the zoo's pets (every pet the Engine holds, dinosaurs included); the
// statistics ask it through this one hook, set when the pets' types are registered.
using PetLister = void (*)(std::vector<CensusPet>* out);
void SetPetLister(PetLister lister);
// The zoo's pets as the lister gives them; none while no lister is set.
std::vector<CensusPet> ListZooPets();

} // namespace Tovu
