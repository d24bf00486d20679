#pragma once

#include "world/levels/LevelWorkerAddCharacters.h"

namespace Tovu
{

// "add-pet-player": the character worker's entry (a count, then one character-list name a
// line) whose characters are the players' avatars, ids 1, 2, ... in the level's current room.
class LevelWorkerAddPetPlayer : public LevelWorkerAddCharacters
{
public:
    const char* GetTypeName() const override { return "add-pet-player"; }
    // A new PetPlayer.
    RCPtr<CharacterGameObject> CreateCharacter() override;

    static void Register();
};

} // namespace Tovu
