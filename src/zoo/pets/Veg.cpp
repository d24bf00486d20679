/*
 * Gives each new herbivore its kind, then the object that decides for it.
 */
#include "zoo/pets/Veg.h"

#include "zoo/pets/PetAiDecide.h"

namespace Tovu
{

Veg::Veg()
{
    AddKind(KIND);
    SetDecision(new PetAiDecide);
}

} // namespace Tovu
