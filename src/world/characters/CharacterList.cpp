/*
 * Keeps characters in the order they were added and, given an index, advances and draws one of
 * them per call.
 */
#include "world/characters/CharacterList.h"

#include "render/models/Character.h"
#include "render/models/CharacterManager.h"
#include "render/gl/TovuGL.h"

namespace Tovu
{

bool CharacterList::AddCharacter(const std::string& characterId)
{
    const RCPtr<CharacterGameObject> character = new CharacterGameObject;
    character->AddMesh(CharacterManager::Instance()->GetCharacter(characterId));
    m_characters.push_back(character);
    return true;
}

CharacterGameObject* CharacterList::GetCharacter(const int index) const
{
    // The check keeps a negative index from turning into a huge one in the cast below.
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return m_characters[static_cast<size_t>(index)].GetPtr();
}

void CharacterList::UpdateAndDraw(const int index)
{
    CharacterGameObject* character = GetCharacter(index);
    if (!character) {
        return;
    }
    TovuGL::PushMatrix();
    // The step chooses the animation and moves the mesh frames on, so it precedes the drawing.
    character->UpdatePhysics();
    character->Draw();
    TovuGL::PopMatrix();
}

} // namespace Tovu
