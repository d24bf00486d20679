#pragma once

#include "zoo/Pet.h"

namespace Tovu
{

// A herbivore: a pet that decides with the ordinary decision.
class Veg : public Pet
{
public:
    Veg();
};

} // namespace Tovu
