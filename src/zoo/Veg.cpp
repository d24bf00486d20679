/*
 * Gives each Veg a PetAiDecide of its own at construction.
 */
#include "zoo/Veg.h"

#include "zoo/PetAiDecide.h"

namespace Tovu
{

Veg::Veg() { SetDecision(new PetAiDecide); }

} // namespace Tovu
