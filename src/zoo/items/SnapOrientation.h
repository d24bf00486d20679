#pragma once

namespace Tovu
{

class Orientation;

// Puts a placed item on the grid: x and z to the nearest whole unit, the y rotation to the
// nearest quarter turn, halves away from zero; the rest stays.
void SnapOrientation(Orientation* o);

} // namespace Tovu
