#pragma once

#include "core/base/RCPtr.h"
#include "world/camera/Camera.h"

#include <vector>

namespace Tovu
{

class Level;

// The cameras one state files with the Engine so that game messages reach them. Each takes the
// next camera id and the camera room, which no room pass (update, draw, shadows, pick,
// collisions) walks and no level file saves.
class CameraFiling
{
public:
    static constexpr int CAMERA_ROOM = -1;

    // Gives the camera the next camera id and the camera room and adds it to the level.
    void Add(Level& level, const RCPtr<Camera>& camera);
    // Erases every camera added so far from the Engine and from the level that keeps it.
    void EraseAll();

private:
    std::vector<RCPtr<Camera>> m_cameras;
};

} // namespace Tovu
