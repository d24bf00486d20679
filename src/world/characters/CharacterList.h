#pragma once

#include "core/base/RCPtr.h"
#include "world/characters/CharacterGameObject.h"

#include <string>
#include <vector>

namespace Tovu
{

// Stand-alone characters for front-end screens, each with the one mesh of its character id;
// animated and drawn without a controller or collision.
class CharacterList
{
public:
    // A character with the mesh of the id (none when the character list lacks it); true.
    bool AddCharacter(const std::string& characterId);
    // Inside a pushed matrix, the entry's physics step and its drawing; nothing for an index
    // outside the list.
    void UpdateAndDraw(int index);
    // Null for an index outside the list.
    CharacterGameObject* GetCharacter(int index) const;
    int GetCount() const { return static_cast<int>(m_characters.size()); }

private:
    std::vector<RCPtr<CharacterGameObject>> m_characters;
};

} // namespace Tovu
