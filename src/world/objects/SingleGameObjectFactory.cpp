#include "world/objects/SingleGameObjectFactory.h"

#include "core/Singleton.h"

namespace Tovu
{

SingleGameObjectFactory* SingleGameObjectFactory::Instance()
{
    return Singleton<SingleGameObjectFactory>::Instance();
}

} // namespace Tovu
