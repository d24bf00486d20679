#include "zoo/Veg.h"

#include "zoo/PetAiDecide.h"

namespace Tovu
{

Veg::Veg()
{
    AddKind(KIND);
    SetDecision(new PetAiDecide);
}

} // namespace Tovu
