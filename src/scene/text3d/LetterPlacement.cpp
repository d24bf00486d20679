/*
 * Turns a distance along the text into a point on a spiral around the origin.
 */
#include "scene/text3d/LetterPlacement.h"

#include "core/maths/Angle.h"

#include <cmath>

namespace Tovu
{

void LetterPlacement::Place(const float advance, float* x, float* z, float* turn) const
{
    // With start 0 and 2 degrees a unit, advance 10 gives angle 20, x = 10 sin 110 = 9.4, z = 10
    // cos 110 = -3.4 and turn 40.
    const float angle = advance * m_anglePerUnit + m_startAngle;
    *x = advance * std::sin(DegToRad(angle + 90.0f));
    *z = advance * std::cos(DegToRad(angle + 90.0f));
    *turn = 2.0f * angle;
}

} // namespace Tovu
