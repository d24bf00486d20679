#pragma once

#include "core/base/RCPtr.h"
#include "render/models/Character.h"
#include "zoo/pets/PetStage.h"

#include <string>
#include <vector>

namespace Tovu
{

// The body part "<species>-<part>" of the character list, a copy dressed in skin number skin:
// "wq-pet<skin>.bmp" for a one-skin character, that and "wq-pet<skin>a.bmp" for a blinking one.
// Null when the list has no multi-skin character of that name.
RCPtr<Character> MakeBodyPart(const std::string& species, const std::string& part, const std::string& skin);

// What a pet wears, built from the mesh names of its "add-pet" entry.
struct PetLook
{
    std::vector<RCPtr<PetStage>> stages;
    // The species of the last body part, "dino" after a hatched stage of one mesh; empty when
    // no hatched stage names one.
    std::string species;
};

// Stage 0 wears the character of its first name (the egg); each later stage the character of
// its one name (a dinosaur), or the body parts "<species>-<part>-<skin>" of its names (a
// herbivore). A name that gives no mesh (not in the character list, not a multi-skin body part,
// under three pieces, a skin that is not a number) is left out with one line "Bad mesh name for
// pet: <name>".
PetLook BuildPetLook(const std::vector<std::vector<std::string>>& stageNames);

} // namespace Tovu
