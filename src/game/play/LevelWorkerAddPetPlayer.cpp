/*
 * Plugs PetPlayer into the shared character worker through CreateCharacter, and makes that worker
 * creatable by name.
 */
#include "game/play/LevelWorkerAddPetPlayer.h"

#include "world/levels/SingleLevelWorkerFactory.h"
#include "zoo/items/PetPlayer.h"

namespace Tovu
{

RCPtr<CharacterGameObject> LevelWorkerAddPetPlayer::CreateCharacter() { return new PetPlayer; }

void LevelWorkerAddPetPlayer::Register()
{
    // GetTypeName spells the same name out again; change both together.
    SingleLevelWorkerFactory::Instance()->Add(
        "add-pet-player", [] { return static_cast<LevelWorker*>(new LevelWorkerAddPetPlayer); });
}

} // namespace Tovu
