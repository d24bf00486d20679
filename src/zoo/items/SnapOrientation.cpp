/*
 * Rounds a place onto the grid: x 2.6 becomes 3, a turn of 130 becomes 90.
 */
#include "zoo/items/SnapOrientation.h"

#include "core/maths/Angle.h"
#include "core/maths/Orientation.h"

namespace Tovu
{

void SnapOrientation(Orientation* o)
{
    o->SetX(RoundToMultiple(o->GetX(), 1.0f));
    o->SetZ(RoundToMultiple(o->GetZ(), 1.0f));
    o->SetYRot(RoundToMultiple(o->GetYRot(), 90.0f));
}

} // namespace Tovu
