/*
 * Carries one game object between a level file and the level. Load makes the object from its type
 * name and lets it read its own body, Save writes the same fields in the same order, and
 * AddToLevel hands the object over. An object that cannot be used is marked as refused rather than
 * failing the load, so the factory can leave it out and go on.
 */
#include "world/levels/LevelWorkerGameObjects.h"

#include "core/files/File.h"
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "world/objects/GameObject.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/objects/SingleGameObjectFactory.h"

#include <string>

namespace Tovu
{

LevelWorkerGameObjects::~LevelWorkerGameObjects() = default;

void LevelWorkerGameObjects::SetGameObject(const RCPtr<GameObject>& object)
{
    m_object = object;
}

RCPtr<GameObject> LevelWorkerGameObjects::GetGameObject() const
{
    return m_object;
}

bool LevelWorkerGameObjects::Load(File* file)
{
    int id = 0;
    if (!file->GetInteger(&id, -1, MAX_GAME_OBJECT_ID)) {
        file->ReportError("Expected Game Object ID.");
        return false;
    }
    std::string typeName;
    if (!file->GetDataLine(&typeName)) {
        file->ReportError("Expected game object name.");
        return false;
    }
    // The object has to exist before its body can be read, since its class decides what the body
    // holds.
    m_object = SingleGameObjectFactory::Instance()->Create(typeName);
    if (!m_object) {
        file->ReportError("Level Worker: Bad name for game object type.");
        return false;
    }
    m_object->SetId(id);
    int roomId = 0;
    if (!file->GetInteger(&roomId)) {
        file->ReportError("Expected room ID for Game Object.");
        return false;
    }
    m_object->SetRoomId(roomId);
    // Kept on the worker as well, because the factory's room check asks the worker, not the
    // object.
    SetRoomId(roomId);
    if (!m_object->Load(*file)) {
        file->ReportError("Failed to load game object.");
        return false;
    }
    // Whatever its class makes of its body, an object placed where no place can be is left out.
    const Orientation* const place = m_object->IsLoadRefused() ? nullptr : m_object->GetOrientation();
    // An object that has no orientation, or that already refused its body, is not checked and
    // leaves this false.
    m_placeRefused = place && !place->CheckUsable(file, typeName);
    // Read even for a refused object, so that the file stands at the next entry.
    return ExpectEnd(file);
}

bool LevelWorkerGameObjects::Save(File* file)
{
    if (!m_object) {
        return false;
    }
    file->WriteInteger(m_object->GetId());
    file->WriteString(m_object->GetTypeName());
    // Taken from the object, not the worker: SetGameObject gives the worker no room, and the
    // object's own number may have changed since loading.
    file->WriteInteger(m_object->GetRoomId());
    if (!m_object->Save(*file)) {
        return false;
    }
    file->WriteString("end");
    return !file->HasError();
}

bool LevelWorkerGameObjects::AddToLevel(Level* level, PlacementGrid* /*grid*/)
{
    if (!m_object) {
        return false;
    }
    m_object->SetLevel(level);
    // Runs before the object is filed, so the id it has after this call is the one the factory
    // maps to this worker.
    m_object->OnAddToLevel(level);
    AddGameObject(level, m_object);
    return true;
}

} // namespace Tovu
