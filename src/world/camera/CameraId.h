#pragma once

namespace Tovu
{

// The next free game-object id for a camera object: the setting "camera_id" on the first call,
// one more on each later call.
int GetNextCameraId();

} // namespace Tovu
