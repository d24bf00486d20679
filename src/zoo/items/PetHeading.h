#pragma once

namespace Tovu
{

// The heading in [-180, 180] that points the way degrees points (540 gives 180, -190 gives
// 170; -180 and 180 stay as they are). False, with *wrapped untouched, for an angle that is not
// finite.
bool WrapHeading(float degrees, float* wrapped);

} // namespace Tovu
