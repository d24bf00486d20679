#pragma once

namespace Tovu
{

// The next free game-object id for a camera object: the setting "camera_id" on the first call,
// one more on each later call. The count is the program's, not a game's: the text screens'
// cameras live as long as the program, and an id is never given twice.
int GetNextCameraId();

} // namespace Tovu
