/*
 * Gathers in one function the calls by which the zoo's level workers and object types join their
 * factories. The work is done in each type's own static Register: LevelWorkerAddPetPlayer's, for
 * one, hands the level worker factory a type name and a function that creates the worker. A new
 * type needs its header included here and its call added to the list.
 */
#include "game/play/GameTypes.h"

#include "game/play/LevelWorkerAddPetPlayer.h"
#include "world/levels/Portal.h"
#include "world/objects/PortalDestination.h"
#include "world/play/SortScene.h"
#include "zoo/items/ArtefactCamera.h"
#include "zoo/items/ArtefactOrgan.h"
#include "zoo/items/Grave.h"
#include "zoo/pets/LevelWorkerAddPet.h"
#include "zoo/items/LevelWorkerAddPetFood.h"
#include "zoo/items/LevelWorkerAddPetHouse.h"
#include "zoo/pets/LevelWorkerAddTask.h"
#include "zoo/items/Pencil.h"
#include "zoo/items/PetBlock.h"
#include "zoo/items/PetDoorway.h"
#include "zoo/items/PetFence.h"
#include "zoo/items/PetGate.h"
#include "zoo/items/PetTree.h"
#include "zoo/items/RampAndRock.h"
#include "zoo/items/ShopDoorway.h"
#include "zoo/pets/Task.h"

namespace Tovu
{

// Runs more than once in a program, so a Register added here must bear being repeated.
void RegisterGameTypes()
{
    // The zoo's workers and objects join in their places as they are built.
    LevelWorkerAddPet::Register();
    LevelWorkerAddPetPlayer::Register();
    LevelWorkerAddPetFood::Register();
    LevelWorkerAddPetHouse::Register();
    LevelWorkerAddTask::Register();
    Grave::Register();
    Task::Register();
    Pencil::Register();
    ArtefactCamera::Register();
    ArtefactOrgan::Register();
    PetBlock::Register();
    PetFence::Register();
    PetGate::Register();
    PetTree::Register();
    PetRock::Register();
    ShopDoorway::Register();
    Portal::Register();
    PortalDestination::Register();
    SortScene::Register();
    PetDoorway::Register();
    Ramp::Register();
}

} // namespace Tovu
