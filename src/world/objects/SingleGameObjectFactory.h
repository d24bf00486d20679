#pragma once

#include "core/base/Factory.h"
#include "world/objects/GameObject.h"

#include <string>

namespace Tovu
{

// Game objects by type name, for "game_objects" entries of level files. Made empty on first
// use; the game's start-up registrar fills it.
class SingleGameObjectFactory : public Factory<GameObject, std::string>
{
public:
    static SingleGameObjectFactory* Instance();

private:
    template <class T> friend class Singleton;
    SingleGameObjectFactory() = default;
};

} // namespace Tovu
