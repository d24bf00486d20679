/*
 * Fills a shared table, on construction, with a maker function for each built-in worker type,
 * keyed by the name used to ask for it.
 */
#include "world/levels/SingleLevelWorkerFactory.h"

#include "core/base/Singleton.h"
#include "world/levels/LevelWorkerAddCharacters.h"
#include "world/levels/LevelWorkerAddRoom.h"
#include "world/levels/LevelWorkerGameObjects.h"

namespace Tovu
{

namespace
{

// Turns a worker class into a plain function whose address fits the table; each call returns a new
// object.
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
