#pragma once

#include "core/base/RCPtr.h"
#include "world/levels/LevelWorker.h"

#include <string>
#include <vector>

namespace Tovu
{

class CharacterGameObject;

// "characters": one character per id of the character list, with the ids 1, 2, 3 ... in the
// level's current room, placed along the diagonal at height 13, each with the mesh of its id
// (none when the character list lacks it).
class LevelWorkerAddCharacters : public LevelWorker
{
public:
    bool Load(File* file) override;
    bool Save(File* file) override;
    const char* GetTypeName() const override { return "characters"; }
    bool AddToLevel(Level* level, PlacementGrid* grid) override;

    // A new character; the base makes a plain CharacterGameObject.
    virtual RCPtr<CharacterGameObject> CreateCharacter();

    void AddName(const std::string& characterId) { m_names.push_back(characterId); }
    const std::vector<std::string>& GetNames() const { return m_names; }

private:
    std::vector<std::string> m_names;
};

} // namespace Tovu
