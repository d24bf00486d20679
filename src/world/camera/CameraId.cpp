/*
 * Hands out rising ids from a function-local counter that the configuration seeds once.
 */
#include "world/camera/CameraId.h"

#include "runtime/Engine.h"

namespace Tovu
{

int GetNextCameraId()
{
    static int next = static_cast<int>(Engine::Instance()->GetConfigFloat("camera_id"));
    return next++;
}

} // namespace Tovu
