/*
 * Measures how near a point lies to a segment by projecting it onto the direction and clamping to
 * the ends.
 */
#include "core/maths/LineSeg.h"

namespace Tovu
{

float PointSegSquaredDistance(const Vec3f& p, const LineSeg& seg, float* const t)
{
    const Vec3f w = p - seg.GetOrigin();
    const Vec3f& dir = seg.GetDirection();
    const float s = w.DotProduct(dir);
    // A segment of no length has s = 0 and returns here, so the division below never meets l = 0.
    if (s <= 0.0f) {
        if (t) {
            *t = 0.0f;
        }
        return w.SquaredLength();
    }
    const float l = dir.DotProduct(dir);
    if (s < l) {
        const float param = s / l;
        if (t) {
            *t = param;
        }
        return (w - param * dir).SquaredLength();
    }
    if (t) {
        *t = 1.0f;
    }
    return (w - dir).SquaredLength();
}

} // namespace Tovu
