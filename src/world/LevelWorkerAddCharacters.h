#pragma once

#include "core/RCPtr.h"
#include "world/LevelWorker.h"

#include <string>
#include <vector>

namespace Tovu
{

class FreeMovingGameObject;

// "characters": one character per id of the character list, with the ids 1, 2, 3 ... in the
// level's current room, placed along the diagonal at height 13.
class LevelWorkerAddCharacters : public LevelWorker
{
public:
    // Makes the character for a character id, its mesh chosen for that id.
    using CharacterMaker = FreeMovingGameObject* (*)(const std::string& characterId);

    // The engine's character class registers its maker here at start-up.
    static void SetCharacterMaker(CharacterMaker maker);

    bool Load(File* file) override;
    bool Save(File* file) override;
    const char* GetTypeName() const override { return "characters"; }
    // Fails (reported) when no character can be made.
    bool AddToLevel(Level* level, PlacementGrid* grid) override;

    // The character for the id; the base uses the registered maker (null without one).
    virtual RCPtr<FreeMovingGameObject> CreateCharacter(const std::string& characterId);

    void AddName(const std::string& characterId) { m_names.push_back(characterId); }
    const std::vector<std::string>& GetNames() const { return m_names; }

private:
    std::vector<std::string> m_names;
};

} // namespace Tovu
