/*
 * Files cameras with a level and keeps its own reference to each, so that EraseAll can later
 * withdraw exactly those, even after their level has gone.
 */
#include "world/play/CameraFiling.h"

#include "runtime/Engine.h"
#include "world/camera/CameraId.h"
#include "world/levels/Level.h"

namespace Tovu
{

void CameraFiling::Add(Level& level, const RCPtr<Camera>& camera)
{
    camera->SetId(GetNextCameraId());
    camera->SetRoomId(CAMERA_ROOM);
    level.AddGameObject(camera);
    m_cameras.push_back(camera);
}

void CameraFiling::EraseAll()
{
    Engine* engine = Engine::Instance();
    for (const RCPtr<Camera>& camera : m_cameras) {
        // Once the level has gone the id alone is not enough: it may by then file another object,
        // so the pointer is compared too.
        const int id = camera->GetId();
        if (Level* level = dynamic_cast<Level*>(camera->GetLevel())) {
            level->RemoveGameObject(id);
        } else if (engine->GetGameObject(id).GetPtr() == camera.GetPtr()) {
            // Its level has gone; the Engine may still file it.
            engine->EraseGameObject(id);
        }
    }
    m_cameras.clear();
}

} // namespace Tovu
