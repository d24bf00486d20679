#pragma once

#include <string>
#include <vector>

namespace Tovu
{

class Pet;

// A new egg in the image of its parent: a new "add-pet" worker (the parent's kind, egg model,
// hatched meshes with fresh skins for a herbivore, the shared task list, the parent's room)
// joins the running level, so the egg is in the zoo now and saved with it. Answers the egg's id;
// -1, with no worker left behind, when no egg can be made (a parent without an egg or hatched
// mesh, the zoo at "max-num-pets", no free id).
int CreateChildPet(Pet* parent);
// The name of the parent's egg mesh; nothing when it has none.
void AddEggStageNames(std::vector<std::string>* names, const Pet* parent);
// The parent's hatched meshes: a dinosaur's first one, or for a herbivore each "<species>-<part>"
// with "-<s>", s drawn from Random::Shared() as 1 (two in three) or 2.
void AddHatchedStageNames(std::vector<std::string>* names, const Pet* parent, bool carnivore);
// The pets of the current level not being eaten or gone, eggs included.
int CountZooPets();
// Whether one more pet would pass "max-num-pets" (or the pets' id range).
bool IsZooFullOfPets();

} // namespace Tovu
