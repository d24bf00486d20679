#include "zoo/items/PetHeading.h"

#include <cmath>

namespace Tovu
{

bool WrapHeading(const float degrees, float* const wrapped)
{
    if (!std::isfinite(degrees)) {
        return false;
    }
    if (degrees >= -180.0f && degrees <= 180.0f) {
        *wrapped = degrees;
        return true;
    }
    // fmod is exact, so this is what stepping by 360 would give, without a step per turn.
    float angle = std::fmod(degrees, 360.0f);
    if (angle > 180.0f) {
        angle -= 360.0f;
    } else if (angle < -180.0f) {
        angle += 360.0f;
    }
    *wrapped = angle;
    return true;
}

} // namespace Tovu
