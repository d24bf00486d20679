/*
 * Gives workers their shared steps: reading and writing a room number, checking the closing word,
 * and filing an object with the owning factory before the level gets it.
 */
#include "world/levels/LevelWorker.h"

#include "core/files/File.h"
#include "core/base/Random.h"
#include "world/objects/GameObject.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"

#include <string>

namespace Tovu
{

void LevelWorker::SetRandomSeed(int seed)
{
    // The cast makes negative seeds usable too: -1 becomes 4294967295.
    Random::Shared().Seed(static_cast<uint32_t>(seed));
}

bool LevelWorker::LoadRoomId(File* file)
{
    int roomId = 0;
    if (!file->GetInteger(&roomId)) {
        file->ReportError(std::string("Expected Room ID for Level Worker ") + GetTypeName());
        return false;
    }
    SetRoomId(roomId);
    return true;
}

bool LevelWorker::SaveRoomId(File* file) const
{
    file->WriteComment("// Room ID");
    file->WriteInteger(m_roomId);
    return true;
}

bool LevelWorker::ExpectEnd(File* file) const
{
    std::string line;
    if (!file->GetDataLine(&line) || line != "end") {
        file->ReportError("Expected \"end\".");
        return false;
    }
    return true;
}

void LevelWorker::AddGameObject(Level* level, const RCPtr<GameObject>& object)
{
    // Without an owner the object still reaches the level, but no worker can be found by its id.
    if (m_owner) {
        m_owner->SetWorkerForObject(this, object->GetId());
    }
    level->AddGameObject(object);
}

} // namespace Tovu
