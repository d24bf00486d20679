/*
 * Reads a counted list of character names and makes one game object from each when the level is
 * built. Id and position both come from a name's index, so changing the order of the names changes
 * who gets which.
 */
#include "world/levels/LevelWorkerAddCharacters.h"

#include "core/files/File.h"
#include "core/maths/Orientation.h"
#include "render/models/Character.h"
#include "render/models/CharacterManager.h"
#include "world/characters/CharacterGameObject.h"
#include "world/levels/Level.h"

#include <climits>

namespace Tovu
{

RCPtr<CharacterGameObject> LevelWorkerAddCharacters::CreateCharacter() { return new CharacterGameObject; }

bool LevelWorkerAddCharacters::Load(File* file)
{
    int count = 0;
    if (!file->GetInteger(&count, 0, INT_MAX)) {
        file->ReportError("Expected number of characters.");
        return false;
    }
    // Cleared first, so a second Load replaces the names instead of adding to them.
    m_names.clear();
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file->GetDataLine(&name)) {
            file->ReportError("Expected character name.");
            return false;
        }
        m_names.push_back(name);
    }
    return true;
}

bool LevelWorkerAddCharacters::Save(File* file)
{
    file->WriteInteger(static_cast<int>(m_names.size()));
    for (const std::string& name : m_names) {
        file->WriteString(name);
    }
    return !file->HasError();
}

bool LevelWorkerAddCharacters::AddToLevel(Level* level, PlacementGrid* /*grid*/)
{
    for (size_t i = 0; i < m_names.size(); ++i) {
        // Made through the virtual method, so a derived worker can supply another class and keep
        // the setup below.
        const RCPtr<CharacterGameObject> character = CreateCharacter();
        const int index = static_cast<int>(i);
        character->SetLevel(level);
        character->SetId(index + 1);
        // The current room is the last one made current, so the worker that adds the room has to
        // run before this one.
        character->SetRoomId(level->GetCurrentRoomId());
        character->SetState(GameObject::STATE_INITIAL);
        character->ClearMeshes();
        character->AddMesh(CharacterManager::Instance()->GetCharacter(m_names[i]));
        // The third name has index 2, so it gets id 3 and stands at (4, 13, 4).
        const float along = 2.0f * static_cast<float>(index);
        character->SetOrientation(Orientation(along, 13.0f, along, 0.0f, 0.0f, 0.0f));
        AddGameObject(level, character);
    }
    return true;
}

} // namespace Tovu
