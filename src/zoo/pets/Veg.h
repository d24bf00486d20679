#pragma once

#include "zoo/pets/Pet.h"
#include "zoo/record/ZooKinds.h"

namespace Tovu
{

// A herbivore: a pet that decides with the ordinary decision.
class Veg : public Pet
{
public:
    static constexpr unsigned KIND = ZooKind::VEG;

    Veg();
};

} // namespace Tovu
