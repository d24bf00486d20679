#pragma once

#include "core/base/Factory.h"
#include "world/levels/LevelWorker.h"

#include <string>

namespace Tovu
{

// Level workers by type name. Made on first use with the engine's own workers ("add_room",
// "characters", "game_objects"); the game adds its own before it reads a level.
class SingleLevelWorkerFactory : public Factory<LevelWorker, std::string>
{
public:
    static SingleLevelWorkerFactory* Instance();

private:
    template <class T> friend class Singleton;
    SingleLevelWorkerFactory();
};

} // namespace Tovu
