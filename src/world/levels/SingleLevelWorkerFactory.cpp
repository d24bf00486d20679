#include "world/SingleLevelWorkerFactory.h"

#include "core/Singleton.h"
#include "world/LevelWorkerAddCharacters.h"
#include "world/LevelWorkerAddRoom.h"
#include "world/LevelWorkerGameObjects.h"

namespace Tovu
{

namespace
{

template <class T>
LevelWorker* Make()
{
    return new T;
}

} // namespace

SingleLevelWorkerFactory* SingleLevelWorkerFactory::Instance()
{
    return Singleton<SingleLevelWorkerFactory>::Instance();
}

SingleLevelWorkerFactory::SingleLevelWorkerFactory()
{
    Add("add_room", &Make<LevelWorkerAddRoom>);
    Add("characters", &Make<LevelWorkerAddCharacters>);
    Add("game_objects", &Make<LevelWorkerGameObjects>);
}

} // namespace Tovu
